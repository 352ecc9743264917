// The root's duties that exist only while the vault is unlocked: each starts fresh on unlock and
// stops, timers and listeners included, on lock or logout. The re-prompt memory goes then too, as
// the core's passes do.
import { computed, effect } from '@preact/signals';

import { clearRepromptMemory } from '../components/reprompt_gate';
import { lastActivity, settings, status } from '../store/store_mirror';
import { startInactivityLock } from './inactivity_lock';
import { startPeriodicSync } from './periodic_sync';
import { startShortcuts } from './shortcuts';

// Only a change of the timeout itself restarts the inactivity lock, not any settings change.
const vaultTimeout = computed(() => settings.value.vaultTimeout);
const unlocked = computed(() => status.value === 'unlocked');

export function startUnlockedDuties(): () => void {
  const stopSyncAndKeys = effect(() => {
    if (!unlocked.value) return;
    const stops = [startPeriodicSync(), startShortcuts(), clearRepromptMemory];
    return () => stops.forEach((stop) => stop());
  });
  // "On app restart" (-1) and "Never" (-2) run no inactivity timer at all.
  const stopInactivityLock = effect(() => {
    if (!unlocked.value || vaultTimeout.value < 0) return;
    return startInactivityLock(vaultTimeout.value, lastActivity);
  });
  return () => {
    stopSyncAndKeys();
    stopInactivityLock();
  };
}
