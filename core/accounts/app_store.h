#pragma once
// The single owner of the application state and its only writer: the state, its observers, and
// the account lifecycle (sign-in completion, unlock, lock, switch, logout, several accounts). The
// other concerns (PIN unlock, sync, settings, generator history, clipboard copies, vault actions)
// are collaborators that work through the public steps below; those that take part in an unlock
// or a logout register a StoreLifecycleListener.
//
// Actions block the calling thread (the host runs them on worker threads) and may overlap.
// State changes replace whole fields under one lock and then tell observers, on the thread that
// made the change, which fields changed. Expensive work (key derivation, decrypting a vault)
// happens outside the lock; its result is committed only if the state it was computed for is
// still current, so a sync that ends after a lock never opens the vault again.
//
// Lock order. `stateMutex_` is innermost: it guards `state_` alone and is never held while anything
// else is called. `observersMutex_` is taken after it is released, only to copy the observer list.
// Each of the three writer mutexes (`accountWriteMutex_`, `vaultWriteMutex_`, `storedSyncMutex_`)
// is taken first and never together with another of the three, with one exception: a logout
// removes the account's stored answer under `storedSyncMutex_` while it holds `accountWriteMutex_`
// (nothing takes the two the other way round). Each is held across the commit it guards; so
// observers run while a writer mutex is held and must not start a store action themselves (they
// may read: `snapshot`, `activeAccount`). The change journal's mutex is innermost too: taken
// alone, under a writer mutex or under none, only to add or copy changes; so is the stored-answer
// queue's.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "accounts/app_state.h"
#include "accounts/change_journal.h"
#include "accounts/local_state.h"
#include "accounts/store_lifecycle.h"
#include "accounts/stored_sync_queue.h"
#include "api/api_client.h"
#include "api/json.h"
#include "platform/clock.h"
#include "platform/scheduler.h"
#include "vault/accepted_change.h"

namespace zandrel {

// How many accounts one device keeps signed in, and what a user who wants one more is told.
inline constexpr int kMaxAccounts = 5;
inline constexpr std::string_view kTooManyAccounts = "You can have up to 5 accounts";

class AppStore {
 public:
  using FieldList = std::vector<std::string_view>;
  using Observer = std::function<void(const FieldList& changedFields)>;
  // Diagnostics the user never sees ("Auto-unlock failed", ...). Never given a secret.
  using DiagnosticSink = std::function<void(const std::string& message)>;

  struct Services {
    LocalState& local;
    ApiClient& api;
    const Clock& clock;
    // Stopped by its owner before the store and its collaborators go, so no timer or background
    // sync outlives what it calls.
    Scheduler& scheduler;
  };

  explicit AppStore(Services services);
  ~AppStore();
  AppStore(const AppStore&) = delete;
  AppStore& operator=(const AppStore&) = delete;

  AppState snapshot() const;
  std::optional<AccountRecord> activeAccount() const;
  int subscribe(Observer observer);
  void unsubscribe(int id);
  // Replaces the fields `change` touches in one step, then tells the observers.
  void commit(const FieldList& fields, const std::function<void(AppState&)>& change);
  void setDiagnosticSink(DiagnosticSink sink);
  void diagnostic(const std::string& message);
  // Called in the order added; only while the core is being wired, before any action runs.
  void addLifecycleListener(StoreLifecycleListener& listener);

  void toast(std::string message, std::string_view kind = "success");
  void dismissToast(std::int64_t id);

  // Sign-in, unlock and accounts. A sign-in that would add a sixth account is refused with
  // kTooManyAccounts; a known account may always sign in again.
  void completeLogin(AccountRecord account, const SymmetricKey& userKey);
  void unlockWithPassword(std::string_view password);
  bool verifyMasterPassword(std::string_view password) const;
  // The common end of every unlock; does nothing when another account became active meanwhile.
  // `deriveKey` gives the user key or throws; the stored answer is read and parsed meanwhile.
  void openVault(const AccountRecord& account, const std::function<SymmetricKey()>& deriveKey, UnlockMethod method);
  void openVault(const AccountRecord& account, const SymmetricKey& userKey, UnlockMethod method);
  void tryAutoUnlock();
  void setBiometricUnlock(bool on);
  void unlockWithBiometrics();
  void lock();
  void timeoutNow();
  void logout();
  void switchAccount(const std::string& userId);
  void beginAddAccount();
  void cancelAddAccount();
  void touch();

  // Steps shared with the collaborators.
  std::shared_ptr<const KeyRing> requireKeyRing() const;  // throws "Vault is locked"
  // Patches the active account's record.
  void updateAccount(const std::function<void(AccountRecord&)>& patch);
  // The same for the account `userId` only while it is the active one: a write that was meant for
  // an account logged out or switched from meanwhile is dropped.
  void updateAccount(const std::string& userId, const std::function<void(AccountRecord&)>& patch);
  // Applies a change the server accepted, if the vault open now is that account's, to a copy of the
  // decrypted vault that is then published: a lock or an account switch in between drops the
  // change, while a sync that replaced the key ring meanwhile does not. A sync of the account in
  // flight keeps it too. The account's stored sync answer (if it has one) takes the change in the
  // background, after the call returns; `waitForBackgroundWork` waits for it.
  void applyAcceptedChange(const std::string& userId, const AcceptedChange& change);
  // What a sync records while it runs; see ChangeJournal.
  ChangeJournal& changeJournal() { return journal_; }
  // The sync's answer, with the changes its recording kept laid over it. False, and nothing
  // written, when that is the stored answer already. `beforeWrite` runs just before a write; what
  // it throws leaves the stored answer as it was.
  bool replaceStoredSync(const std::string& userId, std::string_view answer,
                         const std::function<void()>& beforeWrite = {});
  // Puts a new key ring and vault (with the recorded changes laid over it) in place of `current`;
  // nothing when the vault was locked or reopened meanwhile.
  void replaceOpenVault(const std::string& userId, const std::shared_ptr<const KeyRing>& current,
                        std::shared_ptr<const KeyRing> next, VaultData vault);

  ApiClient& api() { return services_.api; }
  LocalState& local() { return services_.local; }
  const Clock& clock() const { return services_.clock; }
  Scheduler& scheduler() { return services_.scheduler; }
  // Waits for background syncs and stored-answer writes (tests; shutdown).
  void waitForBackgroundWork() { services_.scheduler.drainBackground(); }

 private:
  std::shared_ptr<const VaultIndex> indexOf(VaultData vault, const std::string& serverUrl,
                                            const VaultIndex* previous = nullptr) const;
  void lockedState(AppState& state) const;
  void returnFreedMemorySoon();
  bool atAccountLimit() const;
  void removeAccount(const std::string& userId);
  bool leaveRemovedAccount();
  void registerTokenHooks();
  void saveRenewedTokens(const std::string& userId, const Tokens& tokens);
  void writeQueuedStoredSync();
  void updateVault(const std::string& userId, const std::function<void(VaultData&)>& change);

  Services services_;
  std::vector<StoreLifecycleListener*> listeners_;

  mutable std::mutex stateMutex_;
  AppState state_;
  std::int64_t nextToastId_ = 1;

  std::mutex observersMutex_;
  std::map<int, Observer> observers_;
  int nextObserverId_ = 1;
  DiagnosticSink diagnosticSink_;

  std::mutex accountWriteMutex_;  // updateAccount reads, changes and writes one record
  std::mutex vaultWriteMutex_;    // vault replacements and patches do not interleave
  std::mutex storedSyncMutex_;    // nor do writes of the stored sync answer
  StoredSyncQueue storedSyncQueue_;
  ChangeJournal journal_;
};

}  // namespace zandrel
