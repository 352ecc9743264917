// The organisation screen's own lists (collections, and members for administrators), fetched
// when the screen opens and again after each change made on it; null until the first answer.
// A failed fetch is shown as a toast and leaves the lists as they were.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { showFailure } from '../bridge/store_commands';
import type { OrganizationLists } from './organization_commands';
import './organization_commands';

export function useOrganizationLists(id: string, known: boolean): [OrganizationLists | null, () => Promise<void>] {
  const [lists, setLists] = useState<OrganizationLists | null>(null);
  const asked = useRef(0);
  const reload = useCallback(async () => {
    const ask = ++asked.current;
    try {
      const answer = await invoke('organization_load', { id });
      if (ask === asked.current) setLists(answer);
    } catch (error) {
      await showFailure(error);
    }
  }, [id]);
  useEffect(() => {
    setLists(null);
    if (known) void reload();
  }, [id, known, reload]);
  return [lists, reload];
}
