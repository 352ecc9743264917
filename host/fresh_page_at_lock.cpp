#include "fresh_page_at_lock.h"

#include <algorithm>

#include "ui_thread.h"

namespace zandrel::host {

FreshPageAtLock::FreshPageAtLock(AppStore& store, std::function<void()> replacePage, std::function<void()> preparePage)
    : store_(store), replacePage_(std::move(replacePage)), preparePage_(std::move(preparePage)) {
  status_ = store_.snapshot().status;
  observer_ = store_.subscribe([this](const AppStore::FieldList& fields) { follow(fields); });
}

FreshPageAtLock::~FreshPageAtLock() { store_.unsubscribe(observer_); }

void FreshPageAtLock::follow(const AppStore::FieldList& fields) {
  if (std::find(fields.begin(), fields.end(), field::Status) == fields.end()) return;
  const std::string now = store_.snapshot().status;
  {
    std::lock_guard lock(mutex_);
    if (now == status_) return;
    // A logout from the lock screen too: passwords typed there stay in the heap once their field is empty.
    const bool closed = status_ == status::Unlocked || now == status::LoggedOut;
    status_ = now;
    if (!closed) {
      if (now == status::Unlocked) runOnUiThread([prepare = preparePage_] { prepare(); });
      return;
    }
  }
  runOnUiThread([replace = replacePage_] { replace(); });
}

}  // namespace zandrel::host
