#pragma once
// The observable application state. Only AppStore writes it, always replacing whole fields, and
// tells its observers the names of the fields that changed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/settings.h"
#include "api/account_record.h"
#include "crypto/key_ring.h"
#include "generators/generator_history.h"
#include "vault/vault_data.h"
#include "vault/vault_index.h"

namespace zandrel {

namespace status {
inline constexpr std::string_view LoggedOut = "loggedOut";
inline constexpr std::string_view Locked = "locked";
inline constexpr std::string_view Unlocked = "unlocked";
}  // namespace status

struct ToastRecord {
  std::int64_t id = 0;
  std::string message;
  std::string kind;  // "success" or "error"
};

struct AppState {
  std::string status{status::LoggedOut};
  std::optional<AccountRecord> account;
  std::vector<AccountSummary> accounts;
  bool addingAccount = false;
  std::shared_ptr<const KeyRing> ring;  // present exactly while unlocked
  // The decrypted vault with its query index; never null (the empty vault while locked).
  std::shared_ptr<const VaultIndex> vault;
  // Grows with every replacement of `vault`, so views know when to query again.
  std::uint64_t vaultRevision = 0;
  bool syncing = false;
  Settings settings;
  GeneratorHistory generatorHistory;
  std::vector<ToastRecord> toasts;
  std::int64_t lastActivity = 0;
};

// Field names as observers receive them.
namespace field {
inline constexpr std::string_view Status = "status";
inline constexpr std::string_view Account = "account";
inline constexpr std::string_view Accounts = "accounts";
inline constexpr std::string_view AddingAccount = "addingAccount";
inline constexpr std::string_view Ring = "ring";
inline constexpr std::string_view Vault = "vault";
inline constexpr std::string_view Syncing = "syncing";
inline constexpr std::string_view Settings = "settings";
inline constexpr std::string_view GeneratorHistory = "generatorHistory";
inline constexpr std::string_view Toasts = "toasts";
inline constexpr std::string_view LastActivity = "lastActivity";
}  // namespace field

}  // namespace zandrel
