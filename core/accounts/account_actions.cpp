#include "accounts/account_actions.h"

#include <stdexcept>

#include "accounts/master_password_rules.h"
#include "accounts/stored_profile.h"
#include "api/accounts.h"
#include "api/identity.h"
#include "crypto/rsa.h"
#include "crypto/user_key.h"
#include "generators/fingerprint.h"

namespace zandrel {

AccountActions::AccountActions(AppStore& store, VaultSync& sync, SettingsActions& settings, PinUnlock& pins)
    : store_(store), sync_(sync), settings_(settings), pins_(pins) {}

AccountRecord AccountActions::requireAccount() const {
  auto account = store_.activeAccount();
  if (!account) throw std::runtime_error("No account is signed in");
  return *account;
}

// An account switched to while the server call ran is not the one to log out.
void AccountActions::logOutIfActive(const std::string& userId) {
  const auto active = store_.activeAccount();
  if (active && active->userId == userId) store_.logout();
}

void AccountActions::updateProfile(std::string_view name) {
  const AccountRecord account = requireAccount();
  const auto profile = storedSyncProfile(store_, account.userId);
  api::updateProfile(store_.api(), name, profile ? profile->masterPasswordHint : std::nullopt);
  // The server has the name now; shown at once, even if the sync that follows cannot run.
  store_.updateAccount(account.userId, [&](AccountRecord& record) { record.name = std::string(name); });
  try {
    sync_.sync(true);
  } catch (const std::exception&) {
    // The save itself succeeded; the next sync brings the rest.
  }
  store_.toast("Account saved");
}

void AccountActions::enablePin(std::string_view pin, bool lockOnRestart) {
  if (characterCount(pin) < kMinPinLength) throw std::runtime_error("PIN must be at least 4 characters");
  store_.requireKeyRing();
  settings_.updateSettings({{"pinLockOnRestart", lockOnRestart}});
  pins_.setPin(pin);
  store_.toast("PIN unlock enabled");
}

void AccountActions::disablePin() {
  pins_.setPin(std::nullopt);
  store_.toast("PIN unlock disabled");
}

void AccountActions::changeMasterPassword(const MasterPasswordChange& change) {
  if (auto problem = newMasterPasswordProblem(change.next, change.confirmation)) throw std::runtime_error(*problem);
  const AccountRecord account = requireAccount();
  const auto ring = store_.requireKeyRing();
  if (!verifyMasterPassword(keysOf(account), change.current))
    throw std::runtime_error("Current master password is incorrect.");

  api::changeMasterPassword(store_.api(), account, ring->userKey, change.current, change.next, change.hint);
  store_.toast("Master password changed. Please log in again.");
  // The server ended this device's session with the change; the record and its keys go with it.
  logOutIfActive(account.userId);
}

void AccountActions::deleteAccount(std::string_view masterPassword) {
  const AccountRecord account = requireAccount();
  api::deleteAccount(store_.api(), serverPasswordHash(keysOf(account), masterPassword));
  store_.toast("Your account has been deleted");
  logOutIfActive(account.userId);
}

std::optional<std::string> AccountActions::fingerprintPhrase() {
  const AccountRecord account = requireAccount();
  const auto ring = store_.requireKeyRing();
  const auto privateKey = decryptPrivateKey(ownEncryptedPrivateKey(store_, account), ring->userKey);
  if (!privateKey) return std::nullopt;
  try {
    return zandrel::fingerprintPhrase(account.userId, publicKeyFromPrivateKey(*privateKey));
  } catch (const std::exception&) {
    return std::nullopt;  // decrypted, but not an RSA private key
  }
}

}  // namespace zandrel
