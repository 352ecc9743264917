#pragma once
// Sync: fetches the account's whole vault, stores the answer as it came, brings the account
// record up to date and, while the vault is open, its keys and decrypted vault. Every unlock
// starts one in the background. Changes accepted while it runs are laid over its answer
// (ChangeJournal), so they are not lost.
//
// One sync at a time. A sync the user or a timer asks for while another runs returns at once:
// the running one serves. A sync after a change whose effect only the server can tell cannot be
// served so: the running sync's answer may have been written before the change. It waits and
// runs once more; every change that asks meanwhile shares that one further run.
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "accounts/app_store.h"
#include "api/wire_json.h"

namespace zandrel {

struct SyncProfile;

class VaultSync final : public StoreLifecycleListener {
 public:
  explicit VaultSync(AppStore& store);

  // Not silent: the user is told with a toast how it ended. Failures are thrown either way.
  void sync(bool silent = false);
  // A silent sync that starts after this call; blocks until it has ended and throws its failure.
  void syncAfterChange();

  void vaultOpened(const AccountRecord& account, const SymmetricKey& userKey, UnlockMethod method) override;

  // Runs, when set, once a sync has found its account still active and before it keeps the answer:
  // a logout or switch that lands there is the one the store's writes must notice themselves.
  // Tests put one there; nothing else can stop a sync at that moment on demand.
  void setBeforeAnswerKept(std::function<void()> hook) { beforeAnswerKept_ = std::move(hook); }

 private:
  struct Run {
    bool done = false;
    std::exception_ptr failure;
  };

  std::shared_ptr<Run> startNextRun();
  void execute(const std::shared_ptr<Run>& run, bool silent);
  void fetchAndApply(bool silent);
  // `changedAnswer`: the parsed answer when it differs from the stored one, else none.
  void refreshUnlockedVault(const AccountRecord& account, const WireObject* changedAnswer, const SyncProfile& profile);

  AppStore& store_;
  std::mutex runsMutex_;
  std::condition_variable runEnded_;
  std::shared_ptr<Run> running_;
  // Asked for by changes while `running_` runs; started as soon as it ends.
  std::shared_ptr<Run> following_;
  std::function<void()> beforeAnswerKept_;
};

}  // namespace zandrel
