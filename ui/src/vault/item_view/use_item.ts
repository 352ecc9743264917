// The item shown, asked from the core and asked again whenever the vault revision moves, so a
// save, delete, restore or sync elsewhere shows at once.
import { useLayoutEffect, useState } from 'preact/hooks';

import { invoke } from '../../bridge/invoke';
import { vaultRevision } from '../../store/store_mirror';
import { showFailure } from '../item_actions';
import type { ItemDisplay, ItemRepromptRequired } from './item_commands';

type ItemAnswer = ItemDisplay | ItemRepromptRequired | null;

// Undefined until the first answer for `id`; null when the vault holds no such item. A new `asking`
// asks again, as after the master password was confirmed for it.
export function useItem(id: string, asking = 0): ItemAnswer | undefined {
  const [answer, setAnswer] = useState<{ id: string; item: ItemAnswer } | undefined>(undefined);
  const revision = vaultRevision.value;
  // Asked before the frame is painted, so the item is there one frame sooner.
  useLayoutEffect(() => {
    let current = true;
    // A view already gone (another item, or the vault locking) reports nothing.
    invoke('vault_item', { id }).then(
      (item) => {
        if (current) setAnswer({ id, item });
      },
      (error) => {
        if (current) void showFailure(error);
      },
    );
    return () => {
      current = false;
    };
  }, [id, revision, asking]);
  return answer?.id === id ? answer.item : undefined;
}
