#include "accounts/sign_in_flow.h"

#include <openssl/crypto.h>

#include "accounts/master_password_rules.h"
#include "api/accounts.h"
#include "crypto/digest.h"
#include "generators/unicode_text.h"

namespace zandrel {

SignInFlow::SignInFlow(AppStore& store, VaultSync& sync) : store_(store), sync_(sync) {
  store_.addLifecycleListener(*this);
}

PreparedLogin SignInFlow::preparedFor(std::string_view email, std::string_view password) {
  const std::string normalized = normalizeEmail(email);
  {
    std::lock_guard lock(mutex_);
    const ByteView kept(reinterpret_cast<const std::uint8_t*>(preparedPassword_.data()), preparedPassword_.size());
    const ByteView given(reinterpret_cast<const std::uint8_t*>(password.data()), password.size());
    // The password is compared as well as the address, so a corrected password is derived afresh
    // instead of reusing the failed one.
    if (prepared_ && preparedEmail_ == normalized && constantTimeEqual(kept, given)) return *prepared_;
  }
  // Runs without the lock, so other callers are not held up meanwhile. Two calls at once may both
  // derive; the later one to finish is kept.
  PreparedLogin derived = api::prepareLoginFor(store_.api(), normalized, password);
  std::lock_guard lock(mutex_);
  preparedEmail_ = normalized;
  preparedPassword_ = SecureString(password);
  prepared_ = derived;
  return derived;
}

void SignInFlow::forget() {
  std::lock_guard lock(mutex_);
  prepared_.reset();
  // A short password sits in the string's inline buffer, which no allocator ever sees.
  OPENSSL_cleanse(preparedPassword_.data(), preparedPassword_.capacity());
  preparedPassword_ = SecureString();
  preparedEmail_.clear();
}

LoginOutcome SignInFlow::login(std::string_view email, std::string_view password,
                               const std::optional<TwoFactorAnswer>& answer) {
  PreparedLogin prepared = preparedFor(email, password);
  try {
    auto result = api::loginWithPassword(store_.api(), store_.api().serverUrl(), email, password, &prepared, answer);
    // Comes before complete so the typed password is not held in memory during the sync.
    forget();
    complete(std::move(result));
    return {};
  } catch (const TwoFactorRequired& required) {
    // Asked again after an answer: the code was wrong; the derivation stays for the next try.
    if (answer) throw std::runtime_error("Invalid verification code");
    return LoginOutcome{required};
  } catch (...) {
    // A wrong password must be typed again anyway; a wrong two-step code keeps the derivation.
    if (!answer) forget();
    throw;
  }
}

void SignInFlow::login(std::string_view email, std::string_view password, const std::optional<TwoFactorAnswer>& answer,
                       const SecondFactorPrompt& prompt) {
  LoginOutcome outcome = login(email, password, answer);
  if (!outcome.twoFactor) return;
  std::optional<TwoFactorAnswer> asked;
  try {
    asked = prompt(*outcome.twoFactor);
  } catch (...) {
    // An abandoned prompt means no second attempt will follow, so the kept password has no further
    // use.
    forget();
    throw;
  }
  // The result can be ignored: once an answer is given, a repeated demand for one throws instead
  // of returning.
  login(email, password, asked);
}

void SignInFlow::complete(api::LoginResult result) {
  store_.completeLogin(std::move(result.account), result.userKey);
  // The account is already signed in here, so a failed sync is only reported and does not turn the
  // login into an error.
  try {
    sync_.sync(true);
  } catch (const std::exception& error) {
    store_.diagnostic(std::string("Sync after sign-in failed: ") + error.what());
  }
}

void SignInFlow::sendEmailLoginCode(std::string_view email, std::string_view password) {
  PreparedLogin prepared = preparedFor(email, password);
  // Uses the normalized address because the hash was derived with that form.
  api::sendEmailLoginCode(store_.api(), normalizeEmail(email), prepared.serverHash);
}

// The screen asked the same rules with the confirmation typed; a crafted call meets them too.
void SignInFlow::registerAccount(const api::Registration& registration) {
  const RegistrationForm form{registration.email, registration.password, registration.password, registration.hint};
  if (auto problem = registrationProblem(form, store_.api().serverUrl())) throw std::runtime_error(*problem);
  api::registerAccount(store_.api(), registration);
}

// Unlike a login's, this address is sent in the letter case it was typed in.
void SignInFlow::requestPasswordHint(std::string_view email) {
  api::requestPasswordHint(store_.api(), trimWhiteSpace(email));
}

}  // namespace zandrel
