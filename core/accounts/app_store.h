#pragma once
// The single owner of the application state and its only writer: the account lifecycle (login,
// unlock by password, PIN or automatic key, lock, logout, several accounts), sync, toasts,
// clipboard copies, settings and the generator history.
//
// Actions block the calling thread (the host runs them on worker threads) and may overlap.
// State changes replace whole fields under one lock and then tell observers, on the thread that
// made the change, which fields changed. Expensive work (key derivation, decrypting a vault)
// happens outside the lock; its result is committed only if the state it was computed for is
// still current, so a sync that ends after a lock never opens the vault again.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "accounts/app_state.h"
#include "accounts/local_state.h"
#include "api/api_client.h"
#include "api/json.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/scheduler.h"

namespace zandrel {

class AppStore {
 public:
  using Observer = std::function<void(const std::vector<std::string_view>& changedFields)>;
  // Diagnostics the user never sees ("Auto-unlock failed", ...). Never given a secret.
  using DiagnosticSink = std::function<void(const std::string& message)>;

  struct Services {
    LocalState& local;
    ApiClient& api;
    Clipboard& clipboard;
    const Clock& clock;
  };

  static constexpr int MAX_ACCOUNTS = 5;

  explicit AppStore(Services services);
  ~AppStore();
  AppStore(const AppStore&) = delete;
  AppStore& operator=(const AppStore&) = delete;

  AppState snapshot() const;
  int subscribe(Observer observer);
  void unsubscribe(int id);
  void setDiagnosticSink(DiagnosticSink sink);

  // Toasts, clipboard, settings, generator history.
  void toast(std::string message, std::string_view kind = "success");
  void dismissToast(std::int64_t id);
  void copy(std::string_view text, const std::optional<std::string>& label = std::nullopt);
  void updateSettings(const nlohmann::json& patch);
  void addGeneratorHistory(std::string_view value);
  void clearGeneratorHistory();

  // Sign-in, unlock and accounts.
  void completeLogin(AccountRecord account, const SymmetricKey& userKey);
  void unlockWithPassword(std::string_view password);
  bool canUnlockWithPin();
  void unlockWithPin(std::string_view pin);
  // None turns PIN unlock off.
  void setPin(const std::optional<std::string_view>& pin);
  void setBiometricUnlock(bool on);
  void unlockWithBiometrics();
  void lock();
  void timeoutNow();
  void logout();
  void switchAccount(const std::string& userId);
  void beginAddAccount();
  void cancelAddAccount();
  void touch();
  // Single-flight: returns at once while another sync runs.
  void sync(bool silent = false);
  void tryAutoUnlock();

  // Steps shared with the vault, send and organisation operations.
  std::shared_ptr<const KeyRing> requireKeyRing() const;  // throws "Vault is locked"
  void updateAccount(const std::function<void(AccountRecord&)>& patch);
  // Applies the change to the text of the account's stored sync answer; nothing when the
  // account has none (never synced, or removed meanwhile).
  void updateStoredSync(const std::string& userId, const std::function<void(std::string&)>& change);
  // Applies the change to a copy of the decrypted vault and publishes it, if the vault open now
  // is that account's: a lock or an account switch in between drops the change, while a sync that
  // replaced the key ring meanwhile does not.
  void updateVault(const std::string& userId, const std::function<void(VaultData&)>& change);

  ApiClient& api() { return services_.api; }
  LocalState& local() { return services_.local; }
  const Clock& clock() const { return services_.clock; }
  Scheduler& scheduler() { return scheduler_; }
  // Waits for background syncs (tests; shutdown).
  void waitForBackgroundWork() { scheduler_.drainBackground(); }

 private:
  using FieldList = std::vector<std::string_view>;

  void commit(const FieldList& fields, const std::function<void(AppState&)>& change);
  void diagnostic(const std::string& message);
  std::optional<AccountRecord> activeAccount() const;
  void openVault(const AccountRecord& account, const SymmetricKey& userKey, bool interactive);
  std::shared_ptr<const VaultIndex> decryptStoredVault(const AccountRecord& account, const KeyRing& ring);
  std::shared_ptr<const VaultIndex> indexOf(VaultData vault, const std::string& serverUrl) const;
  void startBackgroundSync();
  void refreshUnlockedVault(const AccountRecord& account, std::string_view answer, const struct SyncProfile& profile);
  void lockedState(AppState& state) const;
  void removeAccount(const std::string& userId);
  void registerTokenHooks();

  GeneratorHistory loadGeneratorHistory(const AccountRecord& account, const SymmetricKey& userKey);
  void storeGeneratorHistory(const std::string& userId, const SymmetricKey& userKey, const GeneratorHistory& history);
  void rememberPinAfterPasswordUnlock(const AccountRecord& account, const SymmetricKey& userKey);

  Services services_;

  mutable std::mutex stateMutex_;
  AppState state_;
  std::int64_t nextToastId_ = 1;

  std::mutex observersMutex_;
  std::map<int, Observer> observers_;
  int nextObserverId_ = 1;
  DiagnosticSink diagnosticSink_;

  std::mutex accountWriteMutex_;  // updateAccount reads, changes and writes one record
  std::mutex memoryPinMutex_;
  std::map<std::string, std::string> memoryPinKeys_;
  std::mutex clipboardMutex_;
  std::optional<Scheduler::TimerId> clipboardTimer_;
  std::atomic<bool> legacyHistoryChecked_{false};
  std::mutex vaultWriteMutex_;  // vault replacements and patches do not interleave
  std::mutex storedSyncMutex_;  // nor do writes of the stored sync answer

  // Last, so it is destroyed first: pending timers and background syncs end while the rest of
  // the store still exists.
  Scheduler scheduler_;
};

}  // namespace zandrel
