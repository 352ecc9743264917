/*
 * Reads profile values out of an account's stored sync answer; an unreadable answer counts as an
 * absent one, so callers need a single fallback.
 */
#include "accounts/stored_profile.h"

#include <stdexcept>

namespace zandrel {

std::optional<SyncProfile> storedSyncProfile(AppStore& store, const std::string& userId) {
  const auto stored = store.local().loadSync(userId);
  if (!stored) return std::nullopt;
  try {
    return readSyncProfile(*stored);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

std::optional<std::string> ownEncryptedPrivateKey(AppStore& store, const AccountRecord& account) {
  auto profile = storedSyncProfile(store, account.userId);
  // A readable profile that has no private key falls back to the record too.
  return profile && profile->privateKey ? std::move(profile->privateKey) : account.encPrivateKey;
}

}  // namespace zandrel
