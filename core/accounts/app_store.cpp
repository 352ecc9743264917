#include "accounts/app_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <stdexcept>

#include "accounts/sync_profile.h"
#include "crypto/user_key.h"
#include "platform/freed_memory.h"
#include "platform/thread_priority.h"
#include "vault/vault_decryption.h"

namespace zandrel {
namespace {

constexpr std::string_view SESSION_EXPIRED = "Your session has expired. Please log in again.";

// Two missing pairs count as equal, and a missing one differs from a present one, so both signing
// in and losing the tokens lead to a write.
bool sameTokens(const std::optional<Tokens>& a, const std::optional<Tokens>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->accessToken == b->accessToken && a->refreshToken == b->refreshToken);
}

}  // namespace

// Secrets are migrated before the first record is loaded, so the loads below find them in their
// new place. The state is written directly because nobody observes it yet. A stored account starts
// locked, and the token hooks come last because they read the finished state.
AppStore::AppStore(Services services) : services_(services) {
  services_.local.migrateSecrets();
  state_.settings = services_.local.loadSettings();
  state_.account = services_.local.loadActiveAccount();
  state_.accounts = services_.local.accountSummaries();
  state_.status = state_.account ? status::Locked : status::LoggedOut;
  state_.vault = indexOf(VaultData{}, {});
  state_.lastActivity = services_.clock.nowMs();
  registerTokenHooks();
}

// The hooks capture this store, and the client outlives it, so they are taken away before the
// store is gone.
AppStore::~AppStore() { services_.api.setTokenStore({}); }

// ---- state and observers -------------------------------------------------------------------

AppState AppStore::snapshot() const {
  // The caller gets fields that belong together, as of one moment. The ring and the vault are
  // shared pointers, so copying the state does not copy the vault.
  std::lock_guard lock(stateMutex_);
  return state_;
}

int AppStore::subscribe(Observer observer) {
  std::lock_guard lock(observersMutex_);
  int id = nextObserverId_++;
  // Ids only count up, so a late unsubscribe cannot hit an observer added afterwards.
  observers_.emplace(id, std::move(observer));
  return id;
}

// A commit that has already copied the observers may still call this one after it has been erased.
// Whoever unsubscribes must be able to bear that or stop the committing threads first.
void AppStore::unsubscribe(int id) {
  std::lock_guard lock(observersMutex_);
  observers_.erase(id);
}

void AppStore::setDiagnosticSink(DiagnosticSink sink) {
  std::lock_guard lock(observersMutex_);
  diagnosticSink_ = std::move(sink);
}

// The list has no lock, so listeners are to be added while the application is being put together,
// before other threads use the store. Only the address is kept: a listener must live as long as
// the store may call it.
void AppStore::addLifecycleListener(StoreLifecycleListener& listener) { listeners_.push_back(&listener); }

// The change runs with the state mutex held, so it must not call snapshot, activeAccount or
// commit. Observers run on the committing thread, and they are told even when the change decided
// to leave the state alone.
void AppStore::commit(const FieldList& fields, const std::function<void(AppState&)>& change) {
  {
    std::lock_guard lock(stateMutex_);
    change(state_);
  }
  // The observers are copied and called without a lock, so one of them may read the state, commit
  // again or unsubscribe without blocking itself.
  std::vector<Observer> observers;
  {
    std::lock_guard lock(observersMutex_);
    for (const auto& [id, observer] : observers_) observers.push_back(observer);
  }
  for (const auto& observer : observers) observer(fields);
}

void AppStore::diagnostic(const std::string& message) {
  DiagnosticSink sink;
  {
    // The sink is called outside the lock for the same reason, and without one the message goes to
    // standard error.
    std::lock_guard lock(observersMutex_);
    sink = diagnosticSink_;
  }
  if (sink) {
    sink(message);
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

std::optional<AccountRecord> AppStore::activeAccount() const {
  std::lock_guard lock(stateMutex_);
  return state_.account;
}

std::shared_ptr<const VaultIndex> AppStore::indexOf(VaultData vault, const std::string& serverUrl,
                                                    const VaultIndex* previous) const {
  return std::make_shared<const VaultIndex>(std::make_shared<const VaultData>(std::move(vault)), serverUrl, previous);
}

// Runs beside the screens drawing what changed; a vault they still hold for a moment is handed
// back at the next call.
void AppStore::returnFreedMemorySoon() { services_.scheduler.background(returnFreedMemory); }

// To be called inside a commit. It drops everything decrypted but leaves the status to the caller,
// since a lock ends as locked and adding an account as logged out. The revision grows so that
// views query the empty vault.
void AppStore::lockedState(AppState& state) const {
  state.ring.reset();
  state.vault = indexOf(VaultData{}, {});
  ++state.vaultRevision;
  state.generatorHistory.clear();
}

bool AppStore::atAccountLimit() const {
  return services_.local.loadAccounts().size() >= static_cast<std::size_t>(kMaxAccounts);
}

// ---- toasts ------------------------------------------------------------------------------------------

void AppStore::toast(std::string message, std::string_view kind) {
  std::int64_t id = 0;
  commit({field::Toasts}, [&](AppState& state) {
    // Taken inside the commit, so the state mutex also guards the counter and toasts from two
    // threads get different ids. The copy outside is for the timer.
    id = nextToastId_++;
    state.toasts.push_back({id, std::move(message), std::string(kind)});
  });
  // Errors stay for 5 seconds, other toasts for 2.5.
  auto lifetime = std::chrono::milliseconds(kind == "error" ? 5000 : 2500);
  services_.scheduler.after(lifetime, [this, id] { dismissToast(id); });
}

// An id no longer present removes nothing, so the timer may fire after the toast was dismissed by
// hand.
void AppStore::dismissToast(std::int64_t id) {
  commit({field::Toasts},
         [&](AppState& state) { std::erase_if(state.toasts, [&](const auto& t) { return t.id == id; }); });
}

// ---- account records -------------------------------------------------------------------------------

void AppStore::updateAccount(const std::function<void(AccountRecord&)>& patch) {
  if (auto account = activeAccount()) updateAccount(account->userId, patch);
}

// A logout removes the record and leaves the state under the same writer mutex, so the record
// read here is either still stored or no longer the active one.
void AppStore::updateAccount(const std::string& userId, const std::function<void(AccountRecord&)>& patch) {
  std::lock_guard writeLock(accountWriteMutex_);
  auto account = activeAccount();
  if (!account || account->userId != userId) return;
  const AccountRecord before = *account;
  patch(*account);

  services_.local.saveAccount(*account);
  if (!sameTokens(before.tokens, account->tokens)) services_.local.saveTokens(account->userId, account->tokens);
  if (before.autoUnlockKey != account->autoUnlockKey) {
    services_.local.saveAutoUnlockKey(account->userId, account->autoUnlockKey);
  }
  bool summaryChanged =
      before.name != account->name || before.email != account->email || before.avatarColor != account->avatarColor;
  auto summaries = summaryChanged ? services_.local.accountSummaries() : std::vector<AccountSummary>{};

  FieldList fields{field::Account};
  if (summaryChanged) fields.push_back(field::Accounts);
  commit(fields, [&](AppState& state) {
    if (!state.account || state.account->userId != account->userId) return;
    state.account = *account;
    if (summaryChanged) state.accounts = summaries;
  });
}

// Runs behind the changes it writes, so it yields the processor to the drawing of them. Each
// account's answer is read and written once for every patch waiting, in the order accepted.
void AppStore::writeQueuedStoredSync() {
  lowerCurrentThreadPriority();
  // Patches may be queued while a round is being written, so it goes on until the queue is empty.
  // The lock is released between rounds, which lets a sync or a removal take its turn.
  for (;;) {
    std::lock_guard lock(storedSyncMutex_);
    const std::vector<StoredSyncQueue::Entry> entries = storedSyncQueue_.takeAll();
    if (entries.empty()) return;
    // Collects each account once, in order of first appearance. With entries A1, B1 and A2 queued,
    // A's answer is loaded once, patched with A1 and then A2 and saved, and B's follows with B1.
    std::vector<std::string> users;
    for (const auto& entry : entries) {
      if (std::find(users.begin(), users.end(), entry.userId) == users.end()) users.push_back(entry.userId);
    }
    for (const std::string& userId : users) {
      // Caught per account, so one answer that cannot be read or written does not keep the others
      // from being saved.
      try {
        auto stored = services_.local.loadSync(userId);
        // Without a stored answer there is nothing to patch.
        if (!stored) continue;
        for (const auto& entry : entries) {
          if (entry.userId == userId) entry.patch(*stored);
        }
        services_.local.saveSync(userId, *stored);
      } catch (const std::exception& error) {
        // The server has the change; the next sync's answer brings it into the stored copy.
        diagnostic(std::string("Could not keep a change in the stored vault: ") + error.what());
      }
    }
  }
}

bool AppStore::replaceStoredSync(const std::string& userId, std::string_view answer,
                                 const std::function<void()>& beforeWrite) {
  std::lock_guard lock(storedSyncMutex_);
  // An account removed meanwhile keeps nothing behind: its removal holds this mutex too.
  if (!services_.local.loadAccount(userId)) return false;
  // The answer holds every change accepted before its sync began, and the journal the ones since.
  storedSyncQueue_.dropFor(userId);
  // Copied only to lay changes over: the answer is the whole vault.
  const auto changes = journal_.changesFor(userId);
  std::string patched;
  std::string_view text = answer;
  if (!changes.empty()) {
    patched = answer;
    for (const AcceptedChange& change : changes) change.storedSync(patched);
    text = patched;
  }
  if (services_.local.loadSync(userId) == text) return false;
  if (beforeWrite) beforeWrite();
  services_.local.saveSync(userId, text);
  return true;
}

void AppStore::applyAcceptedChange(const std::string& userId, const AcceptedChange& change) {
  // Recorded before either copy is patched: a sync that replaces a copy after this point lays the
  // change over its answer, and one that replaced it before is patched like any vault.
  journal_.add(userId, change);
  // Does nothing when the account is locked or no longer active. The stored copy is patched all
  // the same, so the change is there at the next unlock.
  updateVault(userId, change.vault);
  // A writer already at work picks up the new entry in its next round, so a background task is
  // started only when the queue asks for one.
  if (storedSyncQueue_.add(userId, change.storedSync))
    services_.scheduler.background([this] { writeQueuedStoredSync(); });
}

// The caller shares ownership, so a lock during its work takes the ring from the state but not
// from under the caller.
std::shared_ptr<const KeyRing> AppStore::requireKeyRing() const {
  std::lock_guard lock(stateMutex_);
  if (!state_.ring) throw std::runtime_error("Vault is locked");
  return state_.ring;
}

namespace {

// The decrypted vault in the state is this account's. Which ring holds it open does not matter:
// every sync builds a new one.
bool holdsOpenVaultOf(const AppState& state, const std::string& userId) {
  return state.ring && state.account && state.account->userId == userId;
}

}  // namespace

void AppStore::updateVault(const std::string& userId, const std::function<void(VaultData&)>& change) {
  // Held from the snapshot to the commit, so two changes cannot both start from the same vault and
  // lose one of them. The published vault is shared and const, which is why a copy is changed.
  std::lock_guard writeLock(vaultWriteMutex_);
  auto current = snapshot();
  if (!holdsOpenVaultOf(current, userId)) return;
  VaultData vault = current.vault->vault();
  change(vault);
  auto index = indexOf(std::move(vault), current.account->serverUrl, current.vault.get());
  commit({field::Vault}, [&](AppState& state) {
    // Asked again because logout and switching do not take the vault mutex, so the account may
    // have changed since the snapshot.
    if (!holdsOpenVaultOf(state, userId)) return;
    state.vault = index;
    ++state.vaultRevision;
  });
}

void AppStore::replaceOpenVault(const std::string& userId, const std::shared_ptr<const KeyRing>& current,
                                std::shared_ptr<const KeyRing> next, VaultData vault) {
  std::lock_guard writeLock(vaultWriteMutex_);
  for (const AcceptedChange& change : journal_.changesFor(userId)) change.vault(vault);
  const auto before = snapshot().vault;
  const std::string serverUrl = services_.api.accountServerUrl();
  // A vault the screens would draw as before keeps its revision, so they neither ask again nor redraw.
  const bool shownChanged = before->serverUrl() != serverUrl || !sameApartFromDownloadLinks(before->vault(), vault);
  // Most items come back from a sync as they were.
  auto index = indexOf(std::move(vault), serverUrl, before.get());
  commit({field::Ring, field::Vault}, [&](AppState& state) {
    if (state.ring != current) return;
    state.ring = std::move(next);
    state.vault = index;
    if (shownChanged) ++state.vaultRevision;
  });
  returnFreedMemorySoon();
}

// ---- unlocking -------------------------------------------------------------------------------------

namespace {

struct StoredVault {
  std::shared_ptr<const KeyRing> ring;
  VaultData vault;
};

// The stored answer and its parse; neither needs the user key, so they are made while it is derived.
struct StoredAnswer {
  std::optional<std::string> text;
  simdjson::dom::parser parser;
  std::optional<WireObject> document;  // empty when there is no answer or it is not JSON
};

std::shared_ptr<StoredAnswer> readStoredAnswer(LocalState& local, const std::string& userId) {
  auto stored = std::make_shared<StoredAnswer>();
  stored->text = local.loadSync(userId);
  if (!stored->text) return stored;
  try {
    stored->document.emplace(parseWireDocument(stored->parser, *stored->text));
  } catch (const std::invalid_argument&) {
    // decryptStored tells the diagnostics why the vault is empty
  }
  return stored;
}

// The key ring and the vault from the stored answer. Without a usable answer the ring has the
// account's own keys; an answer that is no JSON object opens empty.
StoredVault decryptStored(const SymmetricKey& userKey, const StoredAnswer& stored,
                          const std::optional<std::string>& storedPrivateKey) {
  const auto ownKeysOnly = [&] { return std::make_shared<const KeyRing>(buildKeyRing(userKey, storedPrivateKey, {})); };
  if (!stored.text) return {ownKeysOnly(), {}};
  if (!stored.document) {
    auto ring = ownKeysOnly();
    VaultData vault = decryptVault(*stored.text, *ring);  // tells the diagnostics why it is empty
    return {std::move(ring), std::move(vault)};
  }
  if (!stored.document->isObject()) return {ownKeysOnly(), {}};
  const SyncProfile profile = readSyncProfile(*stored.document);
  auto ring = std::make_shared<const KeyRing>(
      buildKeyRing(userKey, profile.privateKey ? profile.privateKey : storedPrivateKey, profile.organizationKeys));
  VaultData vault = decryptVault(*stored.document, *ring);
  return {std::move(ring), std::move(vault)};
}

}  // namespace

void AppStore::openVault(const AccountRecord& account, const SymmetricKey& userKey, UnlockMethod method) {
  openVault(
      account, [&] { return userKey; }, method);
}

// Key ring, decrypted vault and what the listeners add (the generator history) in one step.
void AppStore::openVault(const AccountRecord& account, const std::function<SymmetricKey()>& deriveKey,
                         UnlockMethod method) {
  auto reading =
      std::async(std::launch::async, [this, &account] { return readStoredAnswer(services_.local, account.userId); });
  // The stored answer is the whole vault: its text and parse are freed on another thread, which
  // then hands the memory back to the system (the decryption's scratch space with it).
  const auto dropSoon = [this](std::shared_ptr<StoredAnswer> stored) {
    services_.scheduler.background([stored = std::move(stored)]() mutable {
      stored.reset();
      returnFreedMemory();
    });
  };
  std::optional<SymmetricKey> userKey;
  try {
    userKey.emplace(deriveKey());
  } catch (...) {
    try {
      dropSoon(reading.get());
    } catch (...) {
      // the failed derivation is what the caller hears of
    }
    throw;
  }
  const auto stored = reading.get();
  StoredVault decrypted = decryptStored(*userKey, *stored, account.encPrivateKey);
  auto ring = std::move(decrypted.ring);
  auto vault = indexOf(std::move(decrypted.vault), account.serverUrl);
  std::vector<std::function<void(AppState&)>> additions;
  for (StoreLifecycleListener* listener : listeners_) {
    if (auto addition = listener->vaultOpening(account, *userKey, method)) additions.push_back(std::move(addition));
  }

  bool opened = false;
  commit({field::Status, field::Ring, field::Vault, field::LastActivity, field::GeneratorHistory},
         [&](AppState& state) {
           if (!state.account || state.account->userId != account.userId || state.addingAccount) return;
           state.status = status::Unlocked;
           state.ring = ring;
           state.vault = vault;
           ++state.vaultRevision;
           state.lastActivity = services_.clock.nowMs();
           for (const auto& addition : additions) addition(state);
           opened = true;
         });
  dropSoon(stored);
  if (!opened) return;
  for (StoreLifecycleListener* listener : listeners_) listener->vaultOpened(account, *userKey, method);
}

// Needs both a timeout of never and a stored key. A failure is only reported: the account stays
// locked and can still be opened another way.
void AppStore::tryAutoUnlock() {
  auto account = activeAccount();
  if (!account) return;
  if (snapshot().settings.vaultTimeout() != vault_timeout::Never || !account->autoUnlockKey) return;
  try {
    auto userKey =
        SymmetricKey::fromB64(std::string_view(account->autoUnlockKey->data(), account->autoUnlockKey->size()));
    openVault(*account, userKey, UnlockMethod::AutomaticKey);
  } catch (const std::exception& error) {
    diagnostic(std::string("Auto-unlock failed: ") + error.what());
  }
}

void AppStore::completeLogin(AccountRecord account, const SymmetricKey& userKey) {
  auto stored = services_.local.loadAccount(account.userId);
  // Checked before anything is written. An account already stored may sign in again even at the
  // limit, since it takes no new place.
  if (!stored && atAccountLimit()) throw std::runtime_error(std::string(kTooManyAccounts));
  if (stored) {
    // A new sign-in to a known account keeps what only this device knows about it.
    account.lastSync = stored->lastSync;
    account.avatarColor = stored->avatarColor;
    account.biometricUnlock = stored->biometricUnlock;
    account.autoUnlockKey = stored->autoUnlockKey;
    account.pinProtectedUserKey = stored->pinProtectedUserKey;
  }
  // Stored before it is published, so the summaries read below include the new account.
  services_.local.saveAccount(account);
  services_.local.saveTokens(account.userId, account.tokens);
  services_.local.setActiveUserId(account.userId);
  auto summaries = services_.local.accountSummaries();
  // This commit must come before openVault, which refuses to open while an account is being added
  // or another one is active.
  commit({field::Account, field::Accounts, field::AddingAccount}, [&](AppState& state) {
    state.account = account;
    state.accounts = summaries;
    state.addingAccount = false;
  });
  openVault(account, userKey, UnlockMethod::SignIn);
}

void AppStore::unlockWithPassword(std::string_view password) {
  auto account = activeAccount();
  if (!account) throw std::runtime_error("No account is signed in");
  openVault(
      *account,
      [&] {
        auto unlocked = unlockUserKey(keysOf(*account), password);
        if (unlocked.localPasswordHash != account->localPasswordHash) {
          updateAccount([&](AccountRecord& record) { record.localPasswordHash = unlocked.localPasswordHash; });
        }
        return unlocked.userKey;
      },
      UnlockMethod::Password);
}

bool AppStore::verifyMasterPassword(std::string_view password) const {
  auto account = activeAccount();
  // False when nobody is signed in. The namespace is spelled out because the member's name hides
  // the free function.
  return account && zandrel::verifyMasterPassword(keysOf(*account), password);
}

// This platform has no biometric key store: switching it on fails as the host does, and an
// account that claims it is corrected.
void AppStore::setBiometricUnlock(bool on) {
  if (on) throw std::runtime_error("Biometric unlock is not supported on this platform");
  updateAccount([](AccountRecord& record) { record.biometricUnlock = false; });
}

// Clears the setting and then throws, so the caller falls back to the master password and the next
// start no longer offers this way.
void AppStore::unlockWithBiometrics() {
  updateAccount([](AccountRecord& record) { record.biometricUnlock = false; });
  throw std::runtime_error("Biometric unlock is no longer set up. Use your master password.");
}

// ---- locking, accounts -----------------------------------------------------------------------------

void AppStore::lock() {
  {
    std::lock_guard writeLock(vaultWriteMutex_);
    commit({field::Status, field::Ring, field::Vault, field::GeneratorHistory}, [&](AppState& state) {
      if (!state.account) return;
      state.status = status::Locked;
      lockedState(state);
    });
  }
  for (StoreLifecycleListener* listener : listeners_) listener->vaultLocked();
  returnFreedMemorySoon();
}

// Only an open vault times out: the window's timer and the core's may both fire, and a second
// "logout" would remove the next account as well.
void AppStore::timeoutNow() {
  const AppState state = snapshot();
  if (state.status != status::Unlocked) return;
  if (state.settings.timeoutAction() == "logout") {
    logout();
  } else {
    lock();
  }
}

// Called with accountWriteMutex_ held.
void AppStore::removeAccount(const std::string& userId) {
  // Not while a change is being written into the account's stored answer: it would be saved back.
  std::lock_guard lock(storedSyncMutex_);
  storedSyncQueue_.dropFor(userId);
  services_.local.removeStoredAccount(userId);
}

void AppStore::logout() {
  auto account = activeAccount();
  if (!account) return;
  for (StoreLifecycleListener* listener : listeners_) listener->accountRemoved(account->userId);
  {
    // From the removal until the state has left the account: an account write in between (a
    // sync's, a renewal's) would save the record back.
    std::lock_guard writeLock(accountWriteMutex_);
    removeAccount(account->userId);
    if (!leaveRemovedAccount()) return;
  }
  tryAutoUnlock();
}

// The state moves to the first remaining account, locked; false when none is left.
bool AppStore::leaveRemovedAccount() {
  auto remaining = services_.local.loadAccounts();
  const FieldList fields{field::Status, field::Account,          field::Accounts,     field::Ring,
                         field::Vault,  field::GeneratorHistory, field::AddingAccount};
  if (remaining.empty()) {
    services_.local.clearActiveUserId();
    commit(fields, [&](AppState& state) {
      state.status = status::LoggedOut;
      state.account.reset();
      state.accounts.clear();
      state.addingAccount = false;
      lockedState(state);
    });
    return false;
  }
  const AccountRecord& next = remaining.front();
  services_.local.setActiveUserId(next.userId);
  auto summaries = services_.local.accountSummaries();
  commit(fields, [&](AppState& state) {
    state.status = status::Locked;
    state.account = next;
    state.accounts = summaries;
    state.addingAccount = false;
    lockedState(state);
  });
  return true;
}

void AppStore::switchAccount(const std::string& userId) {
  auto record = services_.local.loadAccount(userId);
  // An unknown id changes nothing: the present account stays active and open.
  if (!record) return;
  services_.local.setActiveUserId(userId);
  auto summaries = services_.local.accountSummaries();
  // The old ring and vault go in the same commit that brings the new account, so no observer sees
  // one account with the other's vault.
  commit({field::Status, field::Account, field::Accounts, field::Ring, field::Vault, field::GeneratorHistory,
          field::AddingAccount},
         [&](AppState& state) {
           state.status = status::Locked;
           state.account = *record;
           state.accounts = summaries;
           state.addingAccount = false;
           lockedState(state);
         });
  tryAutoUnlock();
}

// The active account's stored id is left alone, which is what cancelAddAccount goes back to. While
// the flag is set, openVault opens nothing.
void AppStore::beginAddAccount() {
  if (atAccountLimit()) {
    toast(std::string(kTooManyAccounts), "error");
    return;
  }
  commit({field::AddingAccount, field::Status, field::Ring, field::Vault, field::GeneratorHistory},
         [&](AppState& state) {
           state.addingAccount = true;
           state.status = status::LoggedOut;
           lockedState(state);
         });
}

// Returns to the stored active account, locked, or to logged out when there is none. The ring and
// vault were already cleared when adding began, so they are not among the changed fields.
void AppStore::cancelAddAccount() {
  auto account = services_.local.loadActiveAccount();
  commit({field::AddingAccount, field::Account, field::Status}, [&](AppState& state) {
    state.addingAccount = false;
    state.account = account;
    state.status = account ? status::Locked : status::LoggedOut;
  });
  tryAutoUnlock();
}

void AppStore::touch() {
  // The clock is read before the commit, so the state mutex is held only for the assignment.
  auto now = services_.clock.nowMs();
  commit({field::LastActivity}, [&](AppState& state) { state.lastActivity = now; });
}

// ---- tokens ------------------------------------------------------------------------------------

void AppStore::registerTokenHooks() {
  TokenStore hooks;
  // User, server and tokens are read under one lock from one record, so a switch at the same
  // moment cannot pair one account's tokens with another's server.
  hooks.get = [this]() -> std::optional<AccountSession> {
    std::lock_guard lock(stateMutex_);
    if (!state_.account || !state_.account->tokens) return std::nullopt;
    return AccountSession{state_.account->userId, state_.account->serverUrl, *state_.account->tokens};
  };
  hooks.set = [this](const std::string& userId, const Tokens& tokens) { saveRenewedTokens(userId, tokens); };
  hooks.onAuthFailure = [this](const std::string& userId) {
    // An account no longer active is found out at its next call; only the one on screen is logged out.
    if (auto account = activeAccount(); !account || account->userId != userId) return;
    toast(std::string(SESSION_EXPIRED), "error");
    logout();
  };
  services_.api.setTokenStore(std::move(hooks));
}

// A renewal that ends after a switch still belongs to the account it renewed: refresh tokens work
// once, so dropping the new pair would end that account's session, and giving it to the active
// account would send one account's tokens to the other's server.
void AppStore::saveRenewedTokens(const std::string& userId, const Tokens& tokens) {
  // The same mutex as updateAccount, so a patch that had read the old tokens cannot save them over
  // the renewed ones.
  std::lock_guard writeLock(accountWriteMutex_);
  if (auto account = activeAccount(); account && account->userId == userId) {
    account->tokens = tokens;
    services_.local.saveTokens(userId, account->tokens);
    commit({field::Account}, [&](AppState& state) {
      // Asked again because switching does not take this mutex. The tokens are already stored
      // under their own account.
      if (state.account && state.account->userId == userId) state.account->tokens = tokens;
    });
  } else if (services_.local.loadAccount(userId)) {
    // Reached only while the account is still stored, so a renewal that ends after its removal
    // does not bring its tokens back.
    services_.local.saveTokens(userId, tokens);
  }
}

}  // namespace zandrel
