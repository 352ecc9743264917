#pragma once
// Everything remembered between runs: settings, account records, the active account, encrypted
// PINs, the remembered e-mail, generator histories and the last sync answer of each account, in
// Storage under the `qv.` keys; and the secret values (tokens, automatic-unlock keys) in the
// SecretStore, never in Storage.
//
// The last sync answer of an account is kept under its own key, `qv.sync.<userId>`, instead of
// inside the account record: it can be many megabytes, and the record is rewritten on every
// token refresh, sync and settings change. Records written by earlier versions with the answer
// inside are split on first load.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "accounts/settings.h"
#include "api/account_record.h"
#include "api/storage_keys.h"
#include "platform/secret_store.h"
#include "platform/storage.h"

namespace zandrel {

namespace storage_key {
inline constexpr std::string_view Settings = "qv.settings";
inline constexpr std::string_view Accounts = "qv.accounts";
inline constexpr std::string_view ActiveUserId = "qv.activeUserId";
inline constexpr std::string_view LegacyAccount = "qv.account";
inline constexpr std::string_view RememberedEmail = "qv.rememberedEmail";
inline constexpr std::string_view LegacyGeneratorHistory = "qv.generatorHistory";
std::string encPin(std::string_view userId);
std::string failedPinAttempts(std::string_view userId);
std::string generatorHistory(std::string_view userId);
std::string sync(std::string_view userId);
std::string twoFactorToken(std::string_view email);
}  // namespace storage_key

class LocalState {
 public:
  LocalState(Storage& storage, SecretStore& secrets);

  // Moves secret values that earlier versions kept in Storage into the SecretStore.
  void migrateSecrets();

  Settings loadSettings();
  void saveSettings(const Settings& settings);

  // In the order the accounts were first stored. Secret fields are filled in from the SecretStore.
  std::vector<AccountRecord> loadAccounts();
  std::optional<AccountRecord> loadAccount(const std::string& userId);
  std::optional<AccountRecord> loadActiveAccount();
  // Replaces the whole stored record of that user (secret fields are saved separately).
  void saveAccount(const AccountRecord& account);
  void removeStoredAccount(const std::string& userId);
  std::vector<AccountSummary> accountSummaries();

  std::optional<std::string> activeUserId();
  void setActiveUserId(const std::string& userId);
  void clearActiveUserId();

  void saveTokens(const std::string& userId, const std::optional<Tokens>& tokens);
  void saveAutoUnlockKey(const std::string& userId, const std::optional<SecureString>& key);

  std::optional<std::string> loadSync(const std::string& userId);
  void saveSync(const std::string& userId, std::string_view syncJson);

  std::optional<std::string> encPin(const std::string& userId);
  void setEncPin(const std::string& userId, const std::optional<std::string>& value);
  // Wrong PINs since the last unlock, kept on disk so that restarting the app gives no new tries.
  int failedPinAttempts(const std::string& userId);
  void setFailedPinAttempts(const std::string& userId, int count);

  std::optional<std::string> rememberedEmail();
  void setRememberedEmail(const std::optional<std::string>& email);

  std::optional<std::string> generatorHistory(const std::string& userId);
  void setGeneratorHistory(const std::string& userId, const std::optional<std::string>& value);
  std::optional<std::string> legacyGeneratorHistory();
  void removeLegacyGeneratorHistory();

  Storage& storage() { return storage_; }

 private:
  nlohmann::ordered_json readAccountMap();
  void writeAccountMap(const nlohmann::ordered_json& map);
  AccountRecord withSecrets(AccountRecord account);
  void setOrRemove(std::string_view key, const std::optional<std::string>& value);

  Storage& storage_;
  SecretStore& secrets_;
  std::recursive_mutex accountsMutex_;  // account writes read, change and write the whole map
};

}  // namespace zandrel
