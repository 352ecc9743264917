/*
 * Derives keys and hashes from a password, exchanges them with the server and builds the account
 * record from the answer. A login runs prelogin, derivation, token request, unwrapping of the user
 * key and then the record; each step uses results of earlier ones, and an exception on the way
 * means no record is returned. Registration and password change go the other way: they wrap a user
 * key under a derived master key and send it with a hash of the password.
 */
#include "api/identity.h"

#include "api/jwt.h"
#include "crypto/enc_string.h"
#include "crypto/encoding.h"
#include "crypto/kdf_bounds.h"
#include "crypto/rsa.h"
#include "crypto/user_key.h"

namespace zandrel::api {

namespace {

constexpr std::string_view NO_KEY_MESSAGE =
    "This account has no encryption key set up. Finish account setup in the web vault first.";

Json hintOrNull(std::string_view hint) { return hint.empty() ? Json(nullptr) : Json(hint); }

// Written as null rather than left out; PBKDF2, for example, has no memory or parallelism setting.
Json optionalInt(const std::optional<int>& value) { return value ? Json(*value) : Json(nullptr); }

// A value of another type counts as absent, which leaves the caller to choose between a default
// and an error.
std::optional<std::string> textField(const Json& body, std::initializer_list<std::string_view> names) {
  const Json* value = firstPresent(body, names);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

// The settings the token answer reports, where it reports any, bounded like prelogin's. The record
// keeps the settings the master key was derived with, which the unwrapped user key has just
// proven right: a different report, lower or higher, could only make later unlocks derive another
// key (or a cheaper one to guess), never the right one.
void checkReportedKdf(const Json& response, const KdfConfig& derivedWith) {
  // Fields the answer leaves out are filled from `derivedWith`, so the bounds check sees a
  // complete set. If only `KdfIterations` is reported, that number is checked together with the
  // known algorithm, memory and parallelism. The merged settings are then dropped.
  KdfConfig reported;
  reported.kdf = intValue(firstPresent(response, {"Kdf"})).value_or(derivedWith.kdf);
  reported.kdfIterations = intValue(firstPresent(response, {"KdfIterations"})).value_or(derivedWith.kdfIterations);
  reported.kdfMemory = intValue(firstPresent(response, {"KdfMemory"}));
  if (!reported.kdfMemory) reported.kdfMemory = derivedWith.kdfMemory;
  reported.kdfParallelism = intValue(firstPresent(response, {"KdfParallelism"}));
  if (!reported.kdfParallelism) reported.kdfParallelism = derivedWith.kdfParallelism;
  requireServerKdfInBounds(reported);
}

}  // namespace

KdfConfig fetchKdfConfig(ApiClient& client, std::string_view email) {
  KdfConfig kdf = client.prelogin(email).kdf;
  // Checked before the settings are returned, so `prepareLoginFor` does not start a derivation
  // with values out of bounds.
  requireServerKdfInBounds(kdf);
  return kdf;
}

PreparedLogin prepareLoginFor(ApiClient& client, std::string_view email, std::string_view password) {
  // The same normalised address goes to prelogin and into the derivation. `registerAccount`
  // normalises too; a different spelling in one of them would lead to another master key.
  const std::string normalized = normalizeEmail(email);
  return prepareLogin(normalized, password, fetchKdfConfig(client, normalized));
}

LoginResult loginWithPassword(ApiClient& client, std::string_view serverUrl, std::string_view email,
                              std::string_view password, const PreparedLogin* prepared,
                              const std::optional<TwoFactorAnswer>& answer) {
  const std::string normalized = normalizeEmail(email);
  // Owns the derivation made here, so that `prepared` can point at it until the function returns.
  // A caller that passes its own `prepared` skips prelogin and the derivation, and must have made
  // it from the same address and password.
  std::optional<PreparedLogin> derived;
  if (!prepared) {
    derived = prepareLoginFor(client, normalized, password);
    prepared = &*derived;
  }

  const Json response = client.requestPasswordToken(normalized, prepared->serverHash, answer);
  checkReportedKdf(response, prepared->kdf);
  const auto protectedUserKey = textField(response, {"Key", "key"});
  if (!protectedUserKey) throw std::runtime_error(std::string(NO_KEY_MESSAGE));
  SymmetricKey userKey = unwrapUserKey(*protectedUserKey, prepared->masterKey);

  const auto accessToken = textField(response, {"access_token"});
  const Json claims = decodeJwtPayload(accessToken.value_or(""));
  // The user id comes from the token's `sub` claim, not from the answer's own fields. Without it
  // no record can be built, whereas a missing name or refresh token just becomes empty text.
  const auto userId = textField(claims, {"sub"});
  if (!accessToken || !userId) throw std::runtime_error("The server's sign-in answer is incomplete");

  AccountRecord account;
  account.serverUrl = std::string(serverUrl);
  account.userId = *userId;
  account.email = textField(claims, {"email"}).value_or(normalized);
  account.name = textField(claims, {"name"}).value_or("");
  account.kdf = prepared->kdf;
  account.tokens =
      Tokens{SecureString(*accessToken), SecureString(textField(response, {"refresh_token"}).value_or(""))};
  account.protectedUserKey = *protectedUserKey;
  account.encPrivateKey = textField(response, {"PrivateKey", "privateKey"});
  // The local hash, not the server hash that was sent with the token request.
  account.localPasswordHash = prepared->localHash;
  return LoginResult{std::move(account), std::move(userKey)};
}

void registerAccount(ApiClient& client, const Registration& registration) {
  const std::string email = normalizeEmail(registration.email);
  const KdfConfig kdf = registration.kdf.value_or(defaultKdfConfig());
  const Bytes masterKey = deriveMasterKey(registration.password, email, kdf);
  const std::string serverHash = hashMasterKey(registration.password, masterKey, 1);
  // Two layers: the master key wraps the user key, and the user key encrypts the private key. A
  // later password change therefore only has to wrap the user key again.
  const SymmetricKey userKey = SymmetricKey::generate();
  const RsaKeyPair keyPair = generateRsaKeyPair();

  client.request(
      "POST", "/identity/accounts/register",
      withoutAuth(jsonBody(Json{{"email", email},
                                {"name", registration.name},
                                {"masterPasswordHash", serverHash},
                                {"masterPasswordHint", hintOrNull(registration.hint)},
                                {"key", wrapUserKey(userKey, masterKey)},
                                {"kdf", kdf.kdf},
                                {"kdfIterations", kdf.kdfIterations},
                                {"kdfMemory", optionalInt(kdf.kdfMemory)},
                                {"kdfParallelism", optionalInt(kdf.kdfParallelism)},
                                {"keys",
                                 {{"publicKey", toBase64(keyPair.publicKey)},
                                  {"encryptedPrivateKey", encryptBytes(keyPair.privateKey, userKey).toString()}}}})));
}

// The new hash and the newly wrapped key travel in one request because they belong together: with
// only the hash changed, the new password would sign in but its master key could not unwrap the
// user key. `account` is const, so the caller has to bring its stored wrapped key and local hash
// up to date.
void changeMasterPassword(ApiClient& client, const AccountRecord& account, const SymmetricKey& userKey,
                          std::string_view currentPassword, std::string_view newPassword, std::string_view hint) {
  const std::string currentHash = serverPasswordHash(keysOf(account), currentPassword);
  // The address is an input to the derivation, so the record's must equal the one a later login
  // derives with.
  const Bytes newMasterKey = deriveMasterKey(newPassword, account.email, account.kdf);
  client.request("POST", "/api/accounts/password",
                 jsonBody(Json{{"masterPasswordHash", currentHash},
                               {"newMasterPasswordHash", hashMasterKey(newPassword, newMasterKey, 1)},
                               {"masterPasswordHint", hintOrNull(hint)},
                               {"key", wrapUserKey(userKey, newMasterKey)}}));
}

}  // namespace zandrel::api
