// The inactivity lock. Input anywhere in the window stamps the store's `lastActivity`; a check
// every 10 s times the vault out once the vault timeout has passed without input. Hiding the
// window counts as input, and with the timeout "immediately" (0) hiding it is what locks.
import type { ReadonlySignal } from '@preact/signals';

import { invoke } from '../bridge/invoke';
import { clearRepromptMemory } from '../components/reprompt_gate';

export const INACTIVITY_CHECK_MS = 10_000;
const MINUTE_MS = 60_000;
const ACTIVITY_EVENTS = ['pointerdown', 'keydown', 'wheel', 'touchstart'] as const;

function reportFailure(action: string) {
  return (error: unknown) => console.error(`${action} failed`, error);
}

// `vaultTimeout` is in minutes and at least 0; `lastActivity` mirrors the store's field (epoch ms).
export function startInactivityLock(vaultTimeout: number, lastActivity: ReadonlySignal<number>): () => void {
  // One timeout per run of this duty: a second one after "logout" would remove the next account
  // too, before the status change that stops the duty has arrived.
  let timedOut = false;
  const timeOut = () => {
    if (timedOut) return;
    timedOut = true;
    clearRepromptMemory();
    void invoke('timeout_now').catch(reportFailure('Inactivity lock'));
  };
  const check = () => {
    if (vaultTimeout > 0 && Date.now() - lastActivity.peek() >= vaultTimeout * MINUTE_MS) timeOut();
  };
  const touch = () => void invoke('touch').catch(reportFailure('Activity stamp'));
  const onVisibility = () => {
    if (document.visibilityState === 'hidden') {
      touch();
      if (vaultTimeout === 0) timeOut();
    } else {
      check();
    }
  };

  for (const name of ACTIVITY_EVENTS) window.addEventListener(name, touch, { capture: true, passive: true });
  document.addEventListener('visibilitychange', onVisibility);
  const timer = setInterval(check, INACTIVITY_CHECK_MS);
  return () => {
    clearInterval(timer);
    document.removeEventListener('visibilitychange', onVisibility);
    for (const name of ACTIVITY_EVENTS) window.removeEventListener(name, touch, { capture: true });
  };
}
