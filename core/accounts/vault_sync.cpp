#include "accounts/vault_sync.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>

#include "accounts/sync_profile.h"
#include "api/sync.h"
#include "generators/generator_history.h"
#include "platform/freed_memory.h"
#include "vault/vault_decryption.h"

namespace zandrel {
namespace {

std::string isoTime(std::int64_t epochMs) {
  return historyDate(std::chrono::system_clock::time_point(std::chrono::milliseconds(epochMs)));
}

}  // namespace

VaultSync::VaultSync(AppStore& store) : store_(store) { store_.addLifecycleListener(*this); }

void VaultSync::vaultOpened(const AccountRecord&, const SymmetricKey&, UnlockMethod) {
  store_.scheduler().background([this] {
    try {
      sync(true);
    } catch (const std::exception&) {
      // A background sync's failure is not the user's concern; the stored vault stays.
    }
  });
}

void VaultSync::sync(bool silent) {
  std::shared_ptr<Run> run;
  {
    std::lock_guard lock(runsMutex_);
    if (running_) return;
    run = startNextRun();
  }
  execute(run, silent);
}

void VaultSync::syncAfterChange() {
  std::unique_lock lock(runsMutex_);
  if (running_) {
    if (!following_) following_ = std::make_shared<Run>();
    const auto mine = following_;
    runEnded_.wait(lock, [&] { return mine->done || !running_; });
    if (mine->done) {
      if (mine->failure) std::rethrow_exception(mine->failure);
      return;
    }
    // The run before it has ended and no one has started this one yet: this thread does.
  }
  auto run = startNextRun();
  lock.unlock();
  execute(run, true);
}

// Called with runsMutex_ held and no run going. A run waited for by changes starts here, whoever
// starts it: it begins after every one of them.
std::shared_ptr<VaultSync::Run> VaultSync::startNextRun() {
  running_ = following_ ? std::exchange(following_, nullptr) : std::make_shared<Run>();
  return running_;
}

void VaultSync::execute(const std::shared_ptr<Run>& run, bool silent) {
  std::exception_ptr failure;
  try {
    fetchAndApply(silent);
  } catch (...) {
    failure = std::current_exception();
  }
  {
    std::lock_guard lock(runsMutex_);
    run->done = true;
    run->failure = failure;
    running_.reset();
  }
  runEnded_.notify_all();
  if (failure) std::rethrow_exception(failure);
}

void VaultSync::fetchAndApply(bool silent) {
  store_.commit({field::Syncing}, [](AppState& state) { state.syncing = true; });
  try {
    auto account = store_.activeAccount();
    if (!account) throw std::runtime_error("No account is signed in");
    // Before the request leaves: a change the server accepts after writing the answer is then kept.
    const ChangeJournal::Recording recording(store_.changeJournal(), account->userId);
    std::string answer = api::fetchSync(store_.api());
    SyncProfile profile = readSyncProfile(answer);

    auto current = store_.activeAccount();
    if (current && current->userId == account->userId) {
      if (beforeAnswerKept_) beforeAnswerKept_();
      // Only an answer unlike the stored one is parsed whole, once, for the vault; it is refused
      // unparsed before it is stored. One equal to the stored answer was parsed when it came.
      simdjson::dom::parser parser;
      std::optional<WireObject> parsed;
      const bool answerChanged =
          store_.replaceStoredSync(account->userId, answer, [&] { parsed = parseSyncAnswer(parser, answer); });
      auto now = isoTime(store_.clock().nowMs());
      store_.updateAccount(account->userId, [&](AccountRecord& record) {
        record.lastSync = now;
        record.name = profile.name;
        if (profile.email) record.email = *profile.email;
        if (profile.privateKey) record.encPrivateKey = profile.privateKey;
        record.avatarColor = profile.avatarColor;
      });
      refreshUnlockedVault(*account, answerChanged ? &*parsed : nullptr, profile);
    }
    if (!silent) store_.toast("Vault synced");
  } catch (const std::exception& error) {
    store_.commit({field::Syncing}, [](AppState& state) { state.syncing = false; });
    if (!silent) store_.toast(*error.what() ? error.what() : "Sync failed", "error");
    throw;
  }
  store_.commit({field::Syncing}, [](AppState& state) { state.syncing = false; });
  // What the answer's text and parse used is freed by now, also when it brought nothing new.
  returnFreedMemory();
}

// While unlocked, a sync also brings the keys and the decrypted vault up to date; a vault locked
// while the sync ran stays locked. The open vault was decrypted from the stored answer, and every
// change since was laid over both: an answer equal to the stored one brings nothing to decrypt.
void VaultSync::refreshUnlockedVault(const AccountRecord& account, const WireObject* changedAnswer,
                                     const SyncProfile& profile) {
  auto ring = store_.snapshot().ring;
  if (!ring) return;
  if (profile.key && *profile.key != account.protectedUserKey) {
    store_.updateAccount(account.userId, [&](AccountRecord& record) { record.protectedUserKey = *profile.key; });
  }
  if (!changedAnswer) return;
  auto nextRing =
      std::make_shared<const KeyRing>(buildKeyRing(ring->userKey, profile.privateKey, profile.organizationKeys));
  store_.replaceOpenVault(account.userId, ring, nextRing, decryptVault(*changedAnswer, *nextRing));
}

}  // namespace zandrel
