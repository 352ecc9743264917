#pragma once
// The vault timeout, kept by the core and not only by the window's timer, so it still holds when
// the page is reloaded, hung or replaced by a crafted one; and the lock that follows the desktop
// session locking or the machine going to sleep.
#include <chrono>
#include <mutex>

#include "accounts/app_store.h"
#include "platform/clock.h"

namespace zandrel {

class InactivityLock {
 public:
  static constexpr std::chrono::seconds kCheckEvery{10};

  // Starts checking at once; the store's scheduler ends the checks when it stops.
  InactivityLock(AppStore& store, const Clock& clock);

  // Runs the timeout action when the open vault has been idle for the chosen number of minutes.
  void check();
  // The desktop session locked or the machine is about to sleep. A vault with a timed timeout
  // takes its timeout action now; "On app restart" and "Never" are the user's choice to keep it
  // open while the app runs, and stay so.
  void sessionLocked();

 private:
  void scheduleNextCheck();
  bool openWithTimedTimeout(const AppState& state) const;

  AppStore& store_;
  const Clock& clock_;
};

}  // namespace zandrel
