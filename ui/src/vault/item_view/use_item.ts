// The item shown, asked from the core and asked again whenever the vault changes, so a save,
// delete, restore or sync elsewhere shows at once.
import { useEffect, useState } from 'preact/hooks';

import { onHostEvent } from '../../bridge/host_events';
import { invoke } from '../../bridge/invoke';
import type { ItemDisplay } from './item_commands';
import { showFailure } from '../item_actions';

// Undefined until the first answer for `id`; null when the vault holds no such item.
export function useItem(id: string): ItemDisplay | null | undefined {
  const [answer, setAnswer] = useState<{ id: string; item: ItemDisplay | null } | undefined>(undefined);
  useEffect(() => {
    let latest = 0;
    let current = true;
    const load = () => {
      const request = ++latest;
      invoke('vault_item', { id }).then((item) => {
        if (current && request === latest) setAnswer({ id, item });
      }, showFailure);
    };
    load();
    const stop = onHostEvent('store', (event) => {
      if ('vaultRevision' in event.fields) load();
    });
    return () => {
      current = false;
      stop();
    };
  }, [id]);
  return answer?.id === id ? answer.item : undefined;
}
