#pragma once
// The profile of the account's stored sync answer, for what the account record does not keep
// or may keep older (the hint, the newest private key).
#include <optional>
#include <string>

#include "accounts/app_store.h"
#include "accounts/sync_profile.h"

namespace zandrel {

// None without a stored answer or when it cannot be read.
std::optional<SyncProfile> storedSyncProfile(AppStore& store, const std::string& userId);

// The private key of the newest sync answer, else the one the record keeps.
std::optional<std::string> ownEncryptedPrivateKey(AppStore& store, const AccountRecord& account);

}  // namespace zandrel
