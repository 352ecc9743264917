/*
 * Compares the store's status with the last one seen and, on a change, queues the page callbacks
 * on the UI thread. The starting status is read before subscribing, so the first notification has
 * something to compare with. The destructor ends the subscription.
 */
#include "fresh_page_at_lock.h"

#include <algorithm>

#include "ui_thread.h"

namespace zandrel::host {

FreshPageAtLock::FreshPageAtLock(AppStore& store, std::function<void()> replacePage, std::function<void()> preparePage)
    : store_(store), replacePage_(std::move(replacePage)), preparePage_(std::move(preparePage)) {
  status_ = store_.snapshot().status;
  if (status_ == status::Locked) preparePage_();
  observer_ = store_.subscribe([this](const AppStore::FieldList& fields) { follow(fields); });
}

FreshPageAtLock::~FreshPageAtLock() { store_.unsubscribe(observer_); }

void FreshPageAtLock::follow(const AppStore::FieldList& fields) {
  if (std::find(fields.begin(), fields.end(), field::Status) == fields.end()) return;
  const std::string now = store_.snapshot().status;
  bool closed = false;
  {
    std::lock_guard lock(mutex_);
    if (now == status_) return;
    // A logout from the lock screen too: passwords typed there stay in the heap once their field is empty.
    closed = status_ == status::Unlocked || now == status::LoggedOut;
    status_ = now;
  }
  // The task captures copies instead of this, so it never touches the object when it runs.
  // Unlocked to Locked replaces and then prepares, Locked to Unlocked only prepares, and Locked to
  // LoggedOut only replaces.
  runOnUiThread([replace = replacePage_, prepare = preparePage_, closed, signedIn = now != status::LoggedOut] {
    if (closed) replace();
    if (signedIn) prepare();
  });
}

}  // namespace zandrel::host
