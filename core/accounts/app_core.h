#pragma once
// The one place the core's objects are wired together: storage in the data directory, the server
// client, the store and every collaborator that works through it. The window, the terminal tool,
// the demo seeder and the integration tests each build one from their options and the services
// only they can give (network, secret store, clipboard, clock).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "accounts/account_actions.h"
#include "accounts/app_organization_store.h"
#include "accounts/app_send_store.h"
#include "accounts/app_store.h"
#include "accounts/app_transfer_store.h"
#include "accounts/app_vault_store.h"
#include "accounts/clipboard_copy.h"
#include "accounts/generator_history_actions.h"
#include "accounts/inactivity_lock.h"
#include "accounts/local_state.h"
#include "accounts/pin_unlock.h"
#include "accounts/reprompt_passes.h"
#include "accounts/settings_actions.h"
#include "accounts/sign_in_flow.h"
#include "accounts/thread_keys_on_lock.h"
#include "accounts/vault_sync.h"
#include "api/api_client.h"
#include "health/exposed_password.h"
#include "health/vault_health.h"
#include "organizations/organization_actions.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/scheduler.h"
#include "platform/secret_store.h"
#include "platform/sqlite_storage.h"
#include "sends/send_actions.h"
#include "transfer/vault_transfer.h"
#include "vault/vault_actions.h"

namespace zandrel {

struct AppCoreOptions {
  std::filesystem::path dataDir;
  // Preselects the server as the sign-in screens' server dialog would; ignored when the build
  // has a built-in server.
  std::optional<std::string> serverUrl;
  // Root of the breach range service; none means the public one.
  std::optional<std::string> pwnedUrl;
  // A CA file trusted for the server besides the system's, for this run in place of the stored one.
  std::optional<std::filesystem::path> caFile;
};

// What only the front end can give; it must outlive the core.
struct AppCoreServices {
  HttpClient& http;
  SecretStore& secrets;
  Clipboard& clipboard;
  const Clock& clock;
};

class AppCore {
 public:
  AppCore(const AppCoreOptions& options, AppCoreServices services);
  ~AppCore();
  AppCore(const AppCore&) = delete;
  AppCore& operator=(const AppCore&) = delete;

  AppStore& store() { return store_; }
  SignInFlow& signIn() { return signIn_; }
  PinUnlock& pins() { return pins_; }
  VaultSync& sync() { return sync_; }
  SettingsActions& settings() { return settings_; }
  AccountActions& accountActions() { return accountActions_; }
  GeneratorHistoryActions& generatorHistory() { return generatorHistory_; }
  ClipboardCopy& clipboard() { return clipboard_; }
  InactivityLock& inactivityLock() { return inactivityLock_; }
  VaultStore& vaultStore() { return vaultStore_; }
  VaultActions& vaultActions() { return vaultActions_; }
  OrganizationActions& organizations() { return organizations_; }
  SendActions& sendActions() { return sendActions_; }
  VaultTransfer& transfer() { return transfer_; }
  ApiClient& api() { return api_; }
  LocalState& local() { return local_; }
  const ExposedPasswordCheck& exposedPasswords() const { return exposedPasswords_; }
  VaultHealth& health() { return health_; }
  RepromptPasses& reprompts() { return reprompts_; }

 private:
  // Keeps the health reports and the re-prompt passes in step with the vault the store publishes.
  void followStore(const AppStore::FieldList& fields);

  // Stopped first, in the destructor: pending timers and background syncs end while everything
  // they call still exists.
  std::unique_ptr<Scheduler> scheduler_;
  SqliteStorage storage_;
  LocalState local_;
  ApiClient api_;
  AppStore store_;
  // The store's lifecycle listeners, told in this order.
  PinUnlock pins_;
  GeneratorHistoryActions generatorHistory_;
  SettingsActions settings_;
  VaultSync sync_;
  ClipboardCopy clipboard_;
  InactivityLock inactivityLock_;
  AppVaultStore vaultStore_;
  VaultActions vaultActions_;
  AppOrganizationStore organizationStore_;
  OrganizationActions organizations_;
  AppSendStore sendStore_;
  SendActions sendActions_;
  AppTransferStore transferStore_;
  VaultTransfer transfer_;
  SignInFlow signIn_;
  ThreadKeysOnLock threadKeys_;
  AccountActions accountActions_;
  ExposedPasswordCheck exposedPasswords_;
  VaultHealth health_;
  RepromptPasses reprompts_;
  int healthObserver_ = 0;
};

}  // namespace zandrel
