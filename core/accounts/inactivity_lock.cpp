/*
 * Checks the open vault for idleness at a fixed interval and runs the store's timeout action once
 * the limit has passed. Each check schedules the next, and sessionLocked takes the same action
 * without waiting for the limit.
 */
#include "accounts/inactivity_lock.h"

namespace zandrel {

InactivityLock::InactivityLock(AppStore& store, const Clock& clock) : store_(store), clock_(clock) {
  scheduleNextCheck();
}

void InactivityLock::scheduleNextCheck() {
  store_.scheduler().after(kCheckEvery, [this] {
    check();
    scheduleNextCheck();
  });
}

bool InactivityLock::openWithTimedTimeout(const AppState& state) const {
  // Negative settings mean no timed limit. Zero passes here, so sessionLocked acts on it although
  // check does not.
  return state.status == status::Unlocked && state.settings.vaultTimeout() >= 0;
}

void InactivityLock::check() {
  const AppState state = store_.snapshot();
  // 0 ("Immediately") acts when the window is hidden, which only the window knows.
  const int minutes = state.settings.vaultTimeout();
  if (!openWithTimedTimeout(state) || minutes == 0) return;
  // With 5 minutes the action runs at 300,000 ms of idleness or at the next check after that. The
  // 64-bit product keeps large settings from overflowing an int.
  if (clock_.nowMs() - state.lastActivity >= std::int64_t{minutes} * 60'000) store_.timeoutNow();
}

void InactivityLock::sessionLocked() {
  if (openWithTimedTimeout(store_.snapshot())) store_.timeoutNow();
}

}  // namespace zandrel
