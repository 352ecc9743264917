// The vault's sends, asked again whenever the vault changes; null until the first answer.
import { useEffect, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { vaultRevision } from '../store/store_mirror';
import type { SendEntry } from './send_commands';

export function useSends(): SendEntry[] | null {
  const revision = vaultRevision.value;
  const [sends, setSends] = useState<SendEntry[] | null>(null);
  useEffect(() => {
    let current = true;
    invoke('send_list').then(
      (answer) => current && setSends(answer),
      () => {}, // locked meanwhile: the route group changes anyway
    );
    return () => {
      current = false;
    };
  }, [revision]);
  return sends;
}
