/*
 * Collects patches and tracks under the same mutex whether a writer is running, so that an add and
 * a writer's last take cannot miss each other.
 */
#include "accounts/stored_sync_queue.h"

#include <utility>

namespace zandrel {

bool StoredSyncQueue::add(std::string userId, Patch patch) {
  std::lock_guard lock(mutex_);
  entries_.push_back({std::move(userId), std::move(patch)});
  return !std::exchange(writing_, true);
}

std::vector<StoredSyncQueue::Entry> StoredSyncQueue::takeAll() {
  std::lock_guard lock(mutex_);
  // Only an empty take clears the flag, so a writer has to keep taking until it gets nothing.
  if (entries_.empty()) writing_ = false;
  return std::exchange(entries_, {});
}

void StoredSyncQueue::dropFor(const std::string& userId) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const Entry& entry) { return entry.userId == userId; });
}

}  // namespace zandrel
