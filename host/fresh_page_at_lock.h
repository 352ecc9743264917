#pragma once
// Whatever the page ever held (typed passwords, revealed values, the rows it drew) lives in its
// web process's JavaScript heap, which nothing can wipe. So when the vault closes (lock, logout,
// a switch to another account) or the last account logs out, the window moves the page to its
// other host: WebKit loads it into a new process, which starts at the lock or sign-in screen, and
// ends the old one.
#include <functional>
#include <mutex>
#include <string>

#include "accounts/app_store.h"

namespace zandrel::host {

class FreshPageAtLock {
 public:
  // `replacePage` runs on the UI thread.
  FreshPageAtLock(AppStore& store, std::function<void()> replacePage);
  ~FreshPageAtLock();
  FreshPageAtLock(const FreshPageAtLock&) = delete;
  FreshPageAtLock& operator=(const FreshPageAtLock&) = delete;

 private:
  void follow(const AppStore::FieldList& fields);

  AppStore& store_;
  std::function<void()> replacePage_;
  std::mutex mutex_;
  std::string status_;
  int observer_ = 0;
};

}  // namespace zandrel::host
