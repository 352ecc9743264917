/*
 * Keeps secrets in a map keyed by kind and account, with one mutex around each operation. put
 * replaces an existing entry, get returns a copy, and removing an unknown id does nothing.
 */
#include "platform/memory_secret_store.h"

namespace zandrel {

void MemorySecretStore::put(const SecretId& id, std::string_view value) {
  std::lock_guard lock(mutex_);
  entries_[{id.kind, id.account}] = SecureString(value);
}

std::optional<SecureString> MemorySecretStore::get(const SecretId& id) {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find({id.kind, id.account});
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

void MemorySecretStore::remove(const SecretId& id) {
  std::lock_guard lock(mutex_);
  entries_.erase({id.kind, id.account});
}

}  // namespace zandrel
