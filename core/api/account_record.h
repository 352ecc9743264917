#pragma once
// One signed-in account as kept between runs, and its short summary for account lists.
//
// The record's secret fields (`tokens`, `autoUnlockKey`) live in the SecretStore and never in the
// JSON form; `toJson` leaves them out. The last sync answer is kept apart from the record too
// (see LocalState), because it can be many megabytes and the record is rewritten often.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "crypto/account_keys.h"
#include "crypto/bytes.h"
#include "crypto/kdf_config.h"

namespace zandrel {

struct Tokens {
  SecureString accessToken;
  SecureString refreshToken;
};

struct AccountRecord {
  std::string serverUrl;
  std::string userId;
  std::string email;
  std::string name;
  KdfConfig kdf;
  std::optional<Tokens> tokens;  // secret
  std::string protectedUserKey;
  std::optional<std::string> encPrivateKey;
  std::string localPasswordHash;
  std::optional<std::string> lastSync;
  std::optional<std::string> avatarColor;
  std::optional<std::string> pinProtectedUserKey;
  std::optional<SecureString> autoUnlockKey;  // secret
  bool biometricUnlock = false;
};

struct AccountSummary {
  std::string userId;
  std::string email;
  std::string name;
  std::string serverUrl;
  std::optional<std::string> avatarColor;
};

// The stored form, without the secret fields. Unknown members are ignored.
nlohmann::ordered_json accountToJson(const AccountRecord& account);
// Throws std::invalid_argument when the value is not a usable record (no user id).
AccountRecord accountFromJson(const nlohmann::json& value);

AccountSummary summaryOf(const AccountRecord& account);
// A view of the record's key fields; the record must outlive it. Refuses a record whose
// key-derivation settings are out of bounds, before anything is derived with them.
AccountKeys keysOf(const AccountRecord& account);
nlohmann::ordered_json summaryToJson(const AccountSummary& summary);

}  // namespace zandrel
