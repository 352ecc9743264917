// The vault screen's queries to the core, asked again whenever the address or the vault changes.
// A newer question always wins: an answer that arrives after a later one was asked is dropped.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { vaultRevision } from '../store/store_mirror';
import type { VaultAddress } from './vault_address';
import type { VaultListAnswer, VaultSidebarAnswer } from './vault_commands';
import './vault_commands';

// Fetches `ask()` whenever one of `keys` changes; the answer stays until the next one arrives.
function useLatestAnswer<T>(ask: () => Promise<T> | null, keys: unknown[]): T | null {
  const [answer, setAnswer] = useState<T | null>(null);
  const asked = useRef(0);
  useEffect(() => {
    const ticket = ++asked.current;
    ask()
      ?.then((result) => ticket === asked.current && setAnswer(result))
      .catch(() => {}); // locked meanwhile: the route group changes anyway
  }, keys);
  return answer;
}

export function useVaultSidebar(scope: string): VaultSidebarAnswer | null {
  const revision = vaultRevision.value;
  return useLatestAnswer(() => invoke('vault_sidebar', { scope }), [scope, revision]);
}

export function listArgs(address: VaultAddress, filter: string | null = address.filter) {
  return {
    scope: address.scope,
    ...(filter !== null ? { filter } : {}),
    ...(address.search ? { search: address.search } : {}),
  };
}

// The list's header texts without rows, while `wanted`.
export function useListHeader(address: VaultAddress, wanted: boolean): VaultListAnswer | null {
  const revision = vaultRevision.value;
  return useLatestAnswer(
    () => (wanted ? invoke('vault_list', { ...listArgs(address), offset: 0, limit: 0 }) : null),
    [wanted, address.scope, address.filter, address.search, revision],
  );
}

export interface ListWindow {
  answer: VaultListAnswer | null;
  // The search text the held answer was asked with (tests and the benchmark wait on it).
  answeredSearch: string | null;
  // Rows by position in the list, for the positions currently held.
  rowAt(position: number): VaultListAnswer['rows'][number] | undefined;
}

// Keeps the rows of positions [first, last) (plus what is already held) in step with the address
// and the vault; asks for a new slice only when the wanted range leaves the one held.
export function useListWindow(address: VaultAddress, first: number, last: number, margin: number): ListWindow {
  const revision = vaultRevision.value;
  const [held, setHeld] = useState<{ answer: VaultListAnswer; key: string; search: string } | null>(null);
  const asked = useRef(0);
  const key = `${address.scope}\u0000${address.filter ?? ''}\u0000${address.search}\u0000${revision}`;
  const current = held?.key === key ? held.answer : null;
  const covered =
    current !== null &&
    first >= current.offset &&
    Math.min(last, current.total) <= current.offset + current.rows.length;

  // Asked before the frame is painted, not after it: a keystroke's question leaves at once.
  useLayoutEffect(() => {
    if (covered) return;
    const ticket = ++asked.current;
    const offset = Math.max(0, first - margin);
    // The margin on each side of the rows in view, where there is room for one.
    invoke('vault_list', { ...listArgs(address), offset, limit: last + margin - offset })
      .then((result) => {
        if (ticket === asked.current) setHeld({ answer: result, key, search: address.search });
      })
      .catch(() => {});
  }, [key, covered, first, last, margin]);

  const answer = held?.answer ?? null;
  return {
    answer,
    answeredSearch: held?.search ?? null,
    rowAt: (position) => (answer ? answer.rows[position - answer.offset] : undefined),
  };
}
