// Runs a dialog's save at most once at a time: a second press of Save (or Enter) before the
// first answer is in sends nothing. The busy flag is for the button's spinner; the guard itself
// is a ref, which a second click in the same turn already sees.
import { useRef, useState } from 'preact/hooks';

export function useSingleFlight(): [busy: boolean, run: (action: () => Promise<void>) => Promise<void>] {
  const running = useRef(false);
  const [busy, setBusy] = useState(false);
  const run = async (action: () => Promise<void>) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    try {
      await action();
    } finally {
      running.current = false;
      setBusy(false);
    }
  };
  return [busy, run];
}
