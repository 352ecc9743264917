#pragma once
// The sign-in conversation with the server, for the sign-in screens and the terminal alike: the
// login with its two-step retry, the e-mail code, registration and the password hint. The derivation of one login
// (master key and hashes) is kept between a two-step refusal and the retry, so the retry and a resent e-mail code cost
// no second key derivation; it is dropped when the login ends or another one starts, when the sign-in screen is left or
// its two-step prompt cancelled (`forget`), and at every lock and logout.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "accounts/app_store.h"
#include "accounts/store_lifecycle.h"
#include "accounts/vault_sync.h"
#include "api/api_error.h"
#include "api/identity.h"
#include "crypto/master_key.h"

namespace zandrel {

struct LoginOutcome {
  // Set when the server asks for a second factor; the login is then still open.
  std::optional<TwoFactorRequired> twoFactor;
};

class SignInFlow final : public StoreLifecycleListener {
 public:
  // Asked for the second factor when the server wants one; throws to end the sign-in.
  using SecondFactorPrompt = std::function<TwoFactorAnswer(const TwoFactorRequired& request)>;

  SignInFlow(AppStore& store, VaultSync& sync);

  // Signs in, hands the account to the store (`completeLogin`) and syncs, or reports the two-step
  // request. A wrong two-step code fails with "Invalid verification code"; other failures pass
  // up with their message.
  LoginOutcome login(std::string_view email, std::string_view password, const std::optional<TwoFactorAnswer>& answer);
  // The same in one call, for a front end that asks on the spot: without an `answer`, `prompt`
  // gives the second factor when the server wants one, and the login is tried once more with it.
  void login(std::string_view email, std::string_view password, const std::optional<TwoFactorAnswer>& answer,
             const SecondFactorPrompt& prompt);
  void sendEmailLoginCode(std::string_view email, std::string_view password);
  void registerAccount(const api::Registration& registration);
  void requestPasswordHint(std::string_view email);
  // Drops the typed password and the derivation kept for a two-step retry.
  void forget();

  void vaultLocked() override { forget(); }
  void accountRemoved(const std::string& /*userId*/) override { forget(); }

 private:
  // The kept derivation for this e-mail and password, derived now when there is none.
  PreparedLogin preparedFor(std::string_view email, std::string_view password);

  void complete(api::LoginResult result);

  AppStore& store_;
  VaultSync& sync_;
  std::mutex mutex_;
  std::string preparedEmail_;
  SecureString preparedPassword_;
  std::optional<PreparedLogin> prepared_;
};

}  // namespace zandrel
