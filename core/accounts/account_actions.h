#pragma once
// What the signed-in user changes about their own account from the settings screen: the display
// name, PIN unlock, the master password and the account itself, and the fingerprint phrase they
// read out to others. Each action is whole here, its checks and success toast included, so the
// screen only forwards what was typed and shows the failure's message.
#include <optional>
#include <string>
#include <string_view>

#include "accounts/app_store.h"
#include "accounts/pin_unlock.h"
#include "accounts/settings_actions.h"
#include "accounts/vault_sync.h"

namespace zandrel {

inline constexpr std::size_t kMinPinLength = 4;

struct MasterPasswordChange {
  std::string_view current;
  std::string_view next;
  std::string_view confirmation;
  std::string_view hint;  // empty: no hint
};

class AccountActions {
 public:
  AccountActions(AppStore& store, VaultSync& sync, SettingsActions& settings, PinUnlock& pins);

  // Saves the name on the server with the hint it already has, then syncs silently.
  void updateProfile(std::string_view name);

  // A PIN is a secret, not a number: any characters count, at least kMinPinLength of them. The
  // restart choice is saved first, so the PIN is kept where that choice says.
  void enablePin(std::string_view pin, bool lockOnRestart);
  void disablePin();

  // Checks the new password's length, the confirmation and the current password, in that order
  // and before anything is sent; then the server gets the new hash and the user key wrapped
  // under the new master key, and the account is logged out to sign in again. A refusal by the
  // server changes nothing here.
  void changeMasterPassword(const MasterPasswordChange& change);

  // Deletes the account on the server, then logs it out of this device.
  void deleteAccount(std::string_view masterPassword);

  // From the account's own key pair; none when it has no private key this user key opens.
  std::optional<std::string> fingerprintPhrase();

 private:
  AccountRecord requireAccount() const;
  void logOutIfActive(const std::string& userId);

  AppStore& store_;
  VaultSync& sync_;
  SettingsActions& settings_;
  PinUnlock& pins_;
};

}  // namespace zandrel
