#pragma once
// Signing in, registering and changing the master password: the server calls of the account key
// hierarchy. Key derivation is the crypto module's; this is where its results meet the server.
#include <optional>
#include <string_view>

#include "api/account_record.h"
#include "api/api_client.h"
#include "crypto/master_key.h"
#include "crypto/symmetric_key.h"

namespace zandrel::api {

// The account's key-derivation settings, from prelogin; settings out of bounds are refused.
KdfConfig fetchKdfConfig(ApiClient& client, std::string_view email);

// Prelogin and the derivations of one login, for callers that keep them across a two-step retry.
PreparedLogin prepareLoginFor(ApiClient& client, std::string_view email, std::string_view password);

struct LoginResult {
  AccountRecord account;
  SymmetricKey userKey;
};

// The password grant with its two-step handling (TwoFactorRequired, remembered tokens), then the
// user key unwrapped and a new record built. Nothing is stored here but a remembered two-step token.
// The record's KDF settings are those the key was derived with, whatever the token answer says.
LoginResult loginWithPassword(ApiClient& client, std::string_view serverUrl, std::string_view email,
                              std::string_view password, const PreparedLogin* prepared,
                              const std::optional<TwoFactorAnswer>& answer);

struct Registration {
  std::string_view email;
  std::string_view name;
  std::string_view password;
  std::string_view hint;
  std::optional<KdfConfig> kdf;  // none: PBKDF2 with 600000 iterations
};

// Creates the account on the server with a fresh user key and RSA key pair; does not log in.
void registerAccount(ApiClient& client, const Registration& registration);

// New server hash and newly wrapped user key; the user key and the KDF settings stay the same.
void changeMasterPassword(ApiClient& client, const AccountRecord& account, const SymmetricKey& userKey,
                          std::string_view currentPassword, std::string_view newPassword, std::string_view hint);

}  // namespace zandrel::api
