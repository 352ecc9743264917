// The silent background sync while unlocked: every 5 minutes, and when the window is shown again
// or gains focus, but never within a minute of the previous attempt. The duty's start counts as
// an attempt, since every unlock already syncs.
import { invoke } from '../bridge/invoke';

export const SYNC_INTERVAL_MS = 300_000;
export const SYNC_MIN_GAP_MS = 60_000;

export function startPeriodicSync(): () => void {
  let lastAttempt = Date.now();
  const attempt = () => {
    const now = Date.now();
    if (now - lastAttempt < SYNC_MIN_GAP_MS) return;
    lastAttempt = now;
    // A silent sync shows nothing on failure; the next attempt simply tries again.
    void invoke('sync', { silent: true }).catch(() => {});
  };
  const onVisibility = () => {
    if (document.visibilityState === 'visible') attempt();
  };

  const timer = setInterval(attempt, SYNC_INTERVAL_MS);
  window.addEventListener('focus', attempt);
  document.addEventListener('visibilitychange', onVisibility);
  return () => {
    clearInterval(timer);
    window.removeEventListener('focus', attempt);
    document.removeEventListener('visibilitychange', onVisibility);
  };
}
