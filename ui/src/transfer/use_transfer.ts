// One export or import at a time, named by the host when it begins. Every later command of it,
// the cancel included, carries that name, so a cancel reaches the host's work whenever it is sent
// (even before the work has started) and never stops a later transfer. Leaving the screen
// cancels the transfer it began, and drops a parsed import that waits for the user's answer.
import { useEffect, useRef, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';

export const cancelTransfer = (transferId: number) => invoke('transfer_cancel', { transferId });

export function useTransfer() {
  const current = useRef<number | null>(null);
  // The transfer whose work runs in the host right now, not while a dialog waits for the user.
  const [running, setRunning] = useState<number | null>(null);

  useEffect(
    () => () => {
      if (current.current !== null) void cancelTransfer(current.current).catch(() => {});
    },
    [],
  );

  const begin = async (): Promise<number> => {
    const transferId = await invoke('transfer_begin');
    current.current = transferId;
    return transferId;
  };

  const whileRunning = async <T>(transferId: number, work: () => Promise<T>): Promise<T> => {
    setRunning(transferId);
    try {
      return await work();
    } finally {
      setRunning(null);
    }
  };

  return { begin, whileRunning, running };
}
