#pragma once
// Whatever the page ever held (typed passwords, revealed values, the rows it drew) lives in its
// web process's JavaScript heap, which nothing can wipe. So when the vault closes (lock, logout,
// a switch to another account) or the last account logs out, the window moves the page to its
// other host: WebKit loads it into a new process, which starts at the lock or sign-in screen, and
// ends the old one. While an account is signed in, locked or open, the window keeps the next
// page's process started: kept at the lock screen too, it is in the memory the app has there as
// well as with the vault open, so an unlock adds only what the vault itself takes.
#include <functional>
#include <mutex>
#include <string>

#include "accounts/app_store.h"

namespace zandrel::host {

class FreshPageAtLock {
 public:
  // Both run on the UI thread: `replacePage` when the vault closes, `preparePage` when it opens,
  // after a lock's new page, and at once when the app starts locked. Made on the UI thread.
  FreshPageAtLock(AppStore& store, std::function<void()> replacePage, std::function<void()> preparePage);
  ~FreshPageAtLock();
  FreshPageAtLock(const FreshPageAtLock&) = delete;
  FreshPageAtLock& operator=(const FreshPageAtLock&) = delete;

 private:
  void follow(const AppStore::FieldList& fields);

  AppStore& store_;
  std::function<void()> replacePage_;
  std::function<void()> preparePage_;
  std::mutex mutex_;
  std::string status_;
  int observer_ = 0;
};

}  // namespace zandrel::host
