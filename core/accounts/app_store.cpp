#include "accounts/app_store.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "accounts/sync_profile.h"
#include "api/sync.h"
#include "crypto/enc_string.h"
#include "crypto/pin_key.h"
#include "crypto/user_key.h"
#include "vault/vault_decryption.h"

namespace zandrel {
namespace {

constexpr std::string_view SESSION_EXPIRED = "Your session has expired. Please log in again.";

AccountKeys keysOf(const AccountRecord& account) {
  AccountKeys keys{account.email, account.kdf, account.protectedUserKey, account.localPasswordHash, std::nullopt};
  if (account.pinProtectedUserKey) keys.pinProtectedUserKey = *account.pinProtectedUserKey;
  return keys;
}

std::string isoTime(std::int64_t epochMs) {
  return historyDate(std::chrono::system_clock::time_point(std::chrono::milliseconds(epochMs)));
}

bool sameTokens(const std::optional<Tokens>& a, const std::optional<Tokens>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->accessToken == b->accessToken && a->refreshToken == b->refreshToken);
}

}  // namespace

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

AppStore::~AppStore() {
  services_.api.setTokenStore({});
  scheduler_.drainBackground();
}

// ---- state and observers -------------------------------------------------------------------

AppState AppStore::snapshot() const {
  std::lock_guard lock(stateMutex_);
  return state_;
}

int AppStore::subscribe(Observer observer) {
  std::lock_guard lock(observersMutex_);
  int id = nextObserverId_++;
  observers_.emplace(id, std::move(observer));
  return id;
}

void AppStore::unsubscribe(int id) {
  std::lock_guard lock(observersMutex_);
  observers_.erase(id);
}

void AppStore::setDiagnosticSink(DiagnosticSink sink) {
  std::lock_guard lock(observersMutex_);
  diagnosticSink_ = std::move(sink);
}

void AppStore::commit(const FieldList& fields, const std::function<void(AppState&)>& change) {
  {
    std::lock_guard lock(stateMutex_);
    change(state_);
  }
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

std::shared_ptr<const VaultIndex> AppStore::indexOf(VaultData vault, const std::string& serverUrl) const {
  return std::make_shared<const VaultIndex>(std::make_shared<const VaultData>(std::move(vault)), serverUrl);
}

void AppStore::lockedState(AppState& state) const {
  state.ring.reset();
  state.vault = indexOf(VaultData{}, {});
  ++state.vaultRevision;
  state.generatorHistory.clear();
}

// ---- toasts, clipboard, settings ---------------------------------------------------------------

void AppStore::toast(std::string message, std::string_view kind) {
  std::int64_t id = 0;
  commit({field::Toasts}, [&](AppState& state) {
    id = nextToastId_++;
    state.toasts.push_back({id, std::move(message), std::string(kind)});
  });
  auto lifetime = std::chrono::milliseconds(kind == "error" ? 5000 : 2500);
  scheduler_.after(lifetime, [this, id] { dismissToast(id); });
}

void AppStore::dismissToast(std::int64_t id) {
  commit({field::Toasts},
         [&](AppState& state) { std::erase_if(state.toasts, [&](const auto& t) { return t.id == id; }); });
}

void AppStore::copy(std::string_view text, const std::optional<std::string>& label) {
  try {
    services_.clipboard.writeText(text);
  } catch (const std::exception&) {
    toast("Could not copy to clipboard", "error");
    return;
  }
  toast(label ? *label + " copied" : "Copied");

  int clearAfter = snapshot().settings.clearClipboard();
  if (clearAfter <= 0) return;
  std::lock_guard lock(clipboardMutex_);
  if (clipboardTimer_) scheduler_.cancel(*clipboardTimer_);
  clipboardTimer_ = scheduler_.after(std::chrono::seconds(clearAfter), [this, copied = SecureString(text)] {
    auto current = services_.clipboard.readText();
    // Something the user copied since then is left alone.
    if (current && *current != copied) return;
    try {
      services_.clipboard.writeText("");
    } catch (const std::exception& error) {
      diagnostic(std::string("Could not clear the clipboard: ") + error.what());
    }
  });
}

void AppStore::updateSettings(const nlohmann::json& patch) {
  Settings next = snapshot().settings.patched(patch);
  services_.local.saveSettings(next);
  commit({field::Settings}, [&](AppState& state) { state.settings = next; });

  if (!patch.is_object() || !patch.contains("vaultTimeout")) return;
  auto ring = snapshot().ring;
  std::optional<SecureString> key;
  if (next.vaultTimeout() == vault_timeout::Never && ring) key = SecureString(ring->userKey.toB64().c_str());
  updateAccount([&](AccountRecord& account) { account.autoUnlockKey = key; });
}

// ---- generator history ---------------------------------------------------------------------------

GeneratorHistory AppStore::loadGeneratorHistory(const AccountRecord& account, const SymmetricKey& userKey) {
  GeneratorHistory history;
  if (auto stored = services_.local.generatorHistory(account.userId)) {
    try {
      history = generatorHistoryFromJson(nlohmann::json::parse(decryptText(*stored, userKey)));
    } catch (const std::exception&) {
      history.clear();  // unreadable history starts afresh
    }
  }
  if (!legacyHistoryChecked_.exchange(true)) {
    if (auto legacy = services_.local.legacyGeneratorHistory()) {
      auto earlier = generatorHistoryFromJson(nlohmann::json::parse(*legacy, nullptr, false));
      history = mergeGeneratorHistory(history, earlier);
      storeGeneratorHistory(account.userId, userKey, history);
      services_.local.removeLegacyGeneratorHistory();
    }
  }
  return history;
}

void AppStore::storeGeneratorHistory(const std::string& userId, const SymmetricKey& userKey,
                                     const GeneratorHistory& history) {
  services_.local.setGeneratorHistory(userId, encryptText(generatorHistoryToJson(history).dump(), userKey));
}

void AppStore::addGeneratorHistory(std::string_view value) {
  auto ring = requireKeyRing();
  auto account = activeAccount();
  if (!account) return;
  auto now = std::chrono::system_clock::time_point(std::chrono::milliseconds(services_.clock.nowMs()));
  auto history = addGeneratorHistoryEntry(snapshot().generatorHistory, value, now);
  storeGeneratorHistory(account->userId, ring->userKey, history);
  commit({field::GeneratorHistory}, [&](AppState& state) { state.generatorHistory = std::move(history); });
}

void AppStore::clearGeneratorHistory() {
  if (auto account = activeAccount()) services_.local.setGeneratorHistory(account->userId, std::nullopt);
  commit({field::GeneratorHistory}, [](AppState& state) { state.generatorHistory.clear(); });
}

// ---- account records -------------------------------------------------------------------------------

void AppStore::updateAccount(const std::function<void(AccountRecord&)>& patch) {
  std::lock_guard writeLock(accountWriteMutex_);
  auto account = activeAccount();
  if (!account) return;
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

void AppStore::updateStoredSync(const std::string& userId, const std::function<void(std::string&)>& change) {
  std::lock_guard lock(storedSyncMutex_);
  auto stored = services_.local.loadSync(userId);
  if (!stored) return;
  change(*stored);
  services_.local.saveSync(userId, *stored);
}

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
  std::lock_guard writeLock(vaultWriteMutex_);
  auto current = snapshot();
  if (!holdsOpenVaultOf(current, userId)) return;
  VaultData vault = current.vault->vault();
  change(vault);
  auto index = indexOf(std::move(vault), services_.api.serverUrl());
  commit({field::Vault}, [&](AppState& state) {
    if (!holdsOpenVaultOf(state, userId)) return;
    state.vault = index;
    ++state.vaultRevision;
  });
}

// ---- unlocking -------------------------------------------------------------------------------------

std::shared_ptr<const VaultIndex> AppStore::decryptStoredVault(const AccountRecord& account, const KeyRing& ring) {
  auto stored = services_.local.loadSync(account.userId);
  if (!stored) return indexOf(VaultData{}, services_.api.serverUrl());
  return indexOf(decryptVault(*stored, ring), services_.api.serverUrl());
}

namespace {

KeyRing ringFromStored(const SymmetricKey& userKey, const std::optional<std::string>& storedSync,
                       const std::optional<std::string>& storedPrivateKey) {
  if (!storedSync) return buildKeyRing(userKey, storedPrivateKey, {});
  SyncProfile profile;
  try {
    profile = readSyncProfile(*storedSync);
  } catch (const std::invalid_argument&) {
    return buildKeyRing(userKey, storedPrivateKey, {});
  }
  return buildKeyRing(userKey, profile.privateKey ? profile.privateKey : storedPrivateKey, profile.organizationKeys);
}

}  // namespace

// The common end of every unlock: key ring, decrypted vault and history in one step, then the
// automatic-unlock key for "Never" and a background sync.
void AppStore::openVault(const AccountRecord& account, const SymmetricKey& userKey, bool interactive) {
  auto ring = std::make_shared<const KeyRing>(
      ringFromStored(userKey, services_.local.loadSync(account.userId), account.encPrivateKey));
  auto vault = decryptStoredVault(account, *ring);
  auto history = loadGeneratorHistory(account, userKey);

  bool opened = false;
  commit({field::Status, field::Ring, field::Vault, field::LastActivity, field::GeneratorHistory},
         [&](AppState& state) {
           if (!state.account || state.account->userId != account.userId || state.addingAccount) return;
           state.status = status::Unlocked;
           state.ring = ring;
           state.vault = vault;
           ++state.vaultRevision;
           state.lastActivity = services_.clock.nowMs();
           state.generatorHistory = std::move(history);
           opened = true;
         });
  if (!opened) return;

  if (interactive && snapshot().settings.vaultTimeout() == vault_timeout::Never) {
    updateAccount([&](AccountRecord& record) { record.autoUnlockKey = SecureString(userKey.toB64().c_str()); });
  }
  startBackgroundSync();
}

void AppStore::startBackgroundSync() {
  scheduler_.background([this] {
    try {
      sync(true);
    } catch (const std::exception&) {
      // A background sync's failure is not the user's concern; the stored vault stays.
    }
  });
}

void AppStore::tryAutoUnlock() {
  auto account = activeAccount();
  if (!account) return;
  if (snapshot().settings.vaultTimeout() != vault_timeout::Never || !account->autoUnlockKey) return;
  try {
    auto userKey =
        SymmetricKey::fromB64(std::string_view(account->autoUnlockKey->data(), account->autoUnlockKey->size()));
    openVault(*account, userKey, false);
  } catch (const std::exception& error) {
    diagnostic(std::string("Auto-unlock failed: ") + error.what());
  }
}

void AppStore::completeLogin(AccountRecord account, const SymmetricKey& userKey) {
  if (auto stored = services_.local.loadAccount(account.userId)) {
    // A new sign-in to a known account keeps what only this device knows about it.
    account.lastSync = stored->lastSync;
    account.avatarColor = stored->avatarColor;
    account.biometricUnlock = stored->biometricUnlock;
    account.autoUnlockKey = stored->autoUnlockKey;
    account.pinProtectedUserKey = stored->pinProtectedUserKey;
  }
  services_.local.saveAccount(account);
  services_.local.saveTokens(account.userId, account.tokens);
  services_.local.setActiveUserId(account.userId);
  auto summaries = services_.local.accountSummaries();
  commit({field::Account, field::Accounts, field::AddingAccount}, [&](AppState& state) {
    state.account = account;
    state.accounts = summaries;
    state.addingAccount = false;
  });
  openVault(account, userKey, true);
  try {
    sync(true);
  } catch (const std::exception& error) {
    diagnostic(std::string("Sync after sign-in failed: ") + error.what());
  }
}

void AppStore::unlockWithPassword(std::string_view password) {
  auto account = activeAccount();
  if (!account) throw std::runtime_error("No account is signed in");
  auto unlocked = unlockUserKey(keysOf(*account), password);
  if (unlocked.localPasswordHash != account->localPasswordHash) {
    updateAccount([&](AccountRecord& record) { record.localPasswordHash = unlocked.localPasswordHash; });
  }
  rememberPinAfterPasswordUnlock(*account, unlocked.userKey);
  openVault(*account, unlocked.userKey, true);
}

// A PIN that must not survive a restart becomes usable again after the first password unlock.
void AppStore::rememberPinAfterPasswordUnlock(const AccountRecord& account, const SymmetricKey& userKey) {
  auto encryptedPin = services_.local.encPin(account.userId);
  if (!encryptedPin || !snapshot().settings.pinLockOnRestart()) return;
  try {
    auto pin = decryptText(*encryptedPin, userKey);
    auto protectedKey = protectUserKeyWithPin(userKey, pin, keysOf(account));
    std::lock_guard lock(memoryPinMutex_);
    memoryPinKeys_[account.userId] = protectedKey;
  } catch (const std::exception&) {
    // Without a usable PIN the lock screen simply offers the master password.
  }
}

bool AppStore::canUnlockWithPin() {
  auto account = activeAccount();
  if (!account) return false;
  if (account->pinProtectedUserKey) return true;
  std::lock_guard lock(memoryPinMutex_);
  return memoryPinKeys_.contains(account->userId);
}

void AppStore::unlockWithPin(std::string_view pin) {
  auto account = activeAccount();
  if (!account) throw std::runtime_error("No account is signed in");
  auto keys = keysOf(*account);
  std::optional<std::string> memoryKey;
  if (!keys.pinProtectedUserKey) {
    std::lock_guard lock(memoryPinMutex_);
    if (auto it = memoryPinKeys_.find(account->userId); it != memoryPinKeys_.end()) memoryKey = it->second;
  }
  if (memoryKey) keys.pinProtectedUserKey = *memoryKey;
  auto userKey = unlockUserKeyWithPin(keys, pin);
  openVault(*account, userKey, true);
}

void AppStore::setPin(const std::optional<std::string_view>& pin) {
  auto ring = requireKeyRing();
  auto account = activeAccount();
  if (!account) return;
  if (!pin) {
    {
      std::lock_guard lock(memoryPinMutex_);
      memoryPinKeys_.erase(account->userId);
    }
    services_.local.setEncPin(account->userId, std::nullopt);
    updateAccount([](AccountRecord& record) { record.pinProtectedUserKey.reset(); });
    return;
  }
  auto protectedKey = protectUserKeyWithPin(ring->userKey, *pin, keysOf(*account));
  services_.local.setEncPin(account->userId, encryptText(*pin, ring->userKey));
  bool memoryOnly = snapshot().settings.pinLockOnRestart();
  {
    std::lock_guard lock(memoryPinMutex_);
    if (memoryOnly) {
      memoryPinKeys_[account->userId] = protectedKey;
    } else {
      memoryPinKeys_.erase(account->userId);
    }
  }
  updateAccount([&](AccountRecord& record) {
    if (memoryOnly) {
      record.pinProtectedUserKey.reset();
    } else {
      record.pinProtectedUserKey = protectedKey;
    }
  });
}

// This platform has no biometric key store: switching it on fails as the host does, and an
// account that claims it is corrected.
void AppStore::setBiometricUnlock(bool on) {
  if (on) throw std::runtime_error("Biometric unlock is not supported on this platform");
  updateAccount([](AccountRecord& record) { record.biometricUnlock = false; });
}

void AppStore::unlockWithBiometrics() {
  updateAccount([](AccountRecord& record) { record.biometricUnlock = false; });
  throw std::runtime_error("Biometric unlock is no longer set up. Use your master password.");
}

// ---- locking, accounts -----------------------------------------------------------------------------

void AppStore::lock() {
  std::lock_guard writeLock(vaultWriteMutex_);
  commit({field::Status, field::Ring, field::Vault, field::GeneratorHistory}, [&](AppState& state) {
    if (!state.account) return;
    state.status = status::Locked;
    lockedState(state);
  });
}

void AppStore::timeoutNow() {
  if (snapshot().settings.timeoutAction() == "logout") {
    logout();
  } else {
    lock();
  }
}

void AppStore::removeAccount(const std::string& userId) {
  {
    std::lock_guard lock(memoryPinMutex_);
    memoryPinKeys_.erase(userId);
  }
  // Not while a change is being written into the account's stored answer: it would be saved back.
  std::lock_guard lock(storedSyncMutex_);
  services_.local.removeStoredAccount(userId);
}

void AppStore::logout() {
  auto account = activeAccount();
  if (!account) return;
  removeAccount(account->userId);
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
    return;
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
  tryAutoUnlock();
}

void AppStore::switchAccount(const std::string& userId) {
  auto record = services_.local.loadAccount(userId);
  if (!record) return;
  services_.local.setActiveUserId(userId);
  auto summaries = services_.local.accountSummaries();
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

void AppStore::beginAddAccount() {
  if (services_.local.loadAccounts().size() >= MAX_ACCOUNTS) {
    toast("You can have up to 5 accounts", "error");
    return;
  }
  commit({field::AddingAccount, field::Status, field::Ring, field::Vault, field::GeneratorHistory},
         [&](AppState& state) {
           state.addingAccount = true;
           state.status = status::LoggedOut;
           lockedState(state);
         });
}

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
  auto now = services_.clock.nowMs();
  commit({field::LastActivity}, [&](AppState& state) { state.lastActivity = now; });
}

// ---- sync --------------------------------------------------------------------------------------

void AppStore::sync(bool silent) {
  bool alreadyRunning = false;
  commit({field::Syncing}, [&](AppState& state) {
    alreadyRunning = state.syncing;
    state.syncing = true;
  });
  if (alreadyRunning) return;

  try {
    auto account = activeAccount();
    if (!account) throw std::runtime_error("No account is signed in");
    std::string answer = api::fetchSync(services_.api);
    SyncProfile profile = readSyncProfile(answer);  // refuses an unusable answer before storing it

    auto current = activeAccount();
    if (current && current->userId == account->userId) {
      {
        std::lock_guard lock(storedSyncMutex_);
        services_.local.saveSync(account->userId, answer);
      }
      auto now = isoTime(services_.clock.nowMs());
      updateAccount([&](AccountRecord& record) {
        record.lastSync = now;
        record.name = profile.name;
        if (profile.email) record.email = *profile.email;
        if (profile.privateKey) record.encPrivateKey = profile.privateKey;
        record.avatarColor = profile.avatarColor;
      });
      refreshUnlockedVault(*account, answer, profile);
    }
    if (!silent) toast("Vault synced");
  } catch (const std::exception& error) {
    commit({field::Syncing}, [](AppState& state) { state.syncing = false; });
    if (!silent) toast(*error.what() ? error.what() : "Sync failed", "error");
    throw;
  }
  commit({field::Syncing}, [](AppState& state) { state.syncing = false; });
}

// While unlocked, a sync also brings the keys and the decrypted vault up to date; a vault locked
// while the sync ran stays locked.
void AppStore::refreshUnlockedVault(const AccountRecord& account, std::string_view answer, const SyncProfile& profile) {
  auto ring = snapshot().ring;
  if (!ring) return;
  if (profile.key && *profile.key != account.protectedUserKey) {
    updateAccount([&](AccountRecord& record) { record.protectedUserKey = *profile.key; });
  }
  auto nextRing =
      std::make_shared<const KeyRing>(buildKeyRing(ring->userKey, profile.privateKey, profile.organizationKeys));
  auto vault = indexOf(decryptVault(answer, *nextRing), services_.api.serverUrl());
  std::lock_guard writeLock(vaultWriteMutex_);
  commit({field::Ring, field::Vault}, [&](AppState& state) {
    if (state.ring != ring) return;
    state.ring = nextRing;
    state.vault = vault;
    ++state.vaultRevision;
  });
}

// ---- tokens ------------------------------------------------------------------------------------

void AppStore::registerTokenHooks() {
  TokenStore hooks;
  hooks.get = [this]() -> std::optional<Tokens> {
    std::lock_guard lock(stateMutex_);
    if (!state_.account) return std::nullopt;
    return state_.account->tokens;
  };
  hooks.set = [this](const Tokens& tokens) { updateAccount([&](AccountRecord& record) { record.tokens = tokens; }); };
  hooks.onAuthFailure = [this] {
    toast(std::string(SESSION_EXPIRED), "error");
    logout();
  };
  services_.api.setTokenStore(std::move(hooks));
}

}  // namespace zandrel
