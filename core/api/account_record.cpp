/*
 * Turns account records into JSON and back, and derives two narrower forms from them: the key
 * material and a summary without keys or hashes. Writer and reader name the same fields, so a new
 * field must be added to both or it is lost in the round trip. Reading is lenient: a missing or
 * wrongly typed value becomes empty, none or a default, while a non-object or a record without a
 * user id is refused. KDF values are bounds-checked when the keys are asked for, not when the
 * record is read.
 */
#include "api/account_record.h"

#include <stdexcept>

#include "api/server_url.h"
#include "crypto/kdf_bounds.h"

namespace zandrel {
namespace {

std::string textOr(const nlohmann::json& object, const char* name, std::string fallback = {}) {
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::optional<std::string> optionalText(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A number written with a fraction, such as 3.0, is not an integer to the JSON library and reads
// as none.
std::optional<int> optionalInt(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int>();
}

template <class T>
nlohmann::ordered_json nullable(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json kdfToJson(const KdfConfig& kdf) {
  return {{"kdf", kdf.kdf},
          {"kdfIterations", kdf.kdfIterations},
          {"kdfMemory", nullable(kdf.kdfMemory)},
          {"kdfParallelism", nullable(kdf.kdfParallelism)}};
}

// Algorithm and iterations fall back to the defaults one by one, but memory and parallelism are
// overwritten even when absent. An object holding just kdfIterations 5000 thus gives the default
// algorithm, 5000 iterations and neither of the other two.
KdfConfig kdfFromJson(const nlohmann::json& value) {
  KdfConfig kdf = defaultKdfConfig();
  if (!value.is_object()) return kdf;
  kdf.kdf = optionalInt(value, "kdf").value_or(kdf.kdf);
  kdf.kdfIterations = optionalInt(value, "kdfIterations").value_or(kdf.kdfIterations);
  kdf.kdfMemory = optionalInt(value, "kdfMemory");
  kdf.kdfParallelism = optionalInt(value, "kdfParallelism");
  return kdf;
}

}  // namespace

nlohmann::ordered_json accountToJson(const AccountRecord& account) {
  nlohmann::ordered_json out = {{"serverUrl", account.serverUrl},
                                {"userId", account.userId},
                                {"email", account.email},
                                {"name", account.name},
                                {"kdf", kdfToJson(account.kdf)},
                                {"protectedUserKey", account.protectedUserKey},
                                {"encPrivateKey", nullable(account.encPrivateKey)},
                                {"localPasswordHash", account.localPasswordHash}};
  // Left out when there was no sync, whereas the other optional fields are written as null;
  // optionalText reads both forms back as none.
  if (account.lastSync) out["lastSync"] = *account.lastSync;
  out["avatarColor"] = nullable(account.avatarColor);
  out["pinProtectedUserKey"] = nullable(account.pinProtectedUserKey);
  out["biometricUnlock"] = account.biometricUnlock;
  return out;
}

AccountRecord accountFromJson(const nlohmann::json& value) {
  if (!value.is_object()) throw std::invalid_argument("Not an account record");
  AccountRecord account;
  account.userId = textOr(value, "userId");
  if (account.userId.empty()) throw std::invalid_argument("Not an account record");
  account.serverUrl = textOr(value, "serverUrl");
  account.email = textOr(value, "email");
  account.name = textOr(value, "name");
  // Without a kdf entry the record keeps its initial value; an entry that is not an object gives
  // defaultKdfConfig instead.
  if (auto kdf = value.find("kdf"); kdf != value.end()) account.kdf = kdfFromJson(*kdf);
  account.protectedUserKey = textOr(value, "protectedUserKey");
  account.encPrivateKey = optionalText(value, "encPrivateKey");
  account.localPasswordHash = textOr(value, "localPasswordHash");
  account.lastSync = optionalText(value, "lastSync");
  account.avatarColor = optionalText(value, "avatarColor");
  account.pinProtectedUserKey = optionalText(value, "pinProtectedUserKey");
  auto biometric = value.find("biometricUnlock");
  // The type check must come before get, which throws on a value that is not a boolean.
  account.biometricUnlock = biometric != value.end() && biometric->is_boolean() && biometric->get<bool>();
  return account;
}

// The PIN-protected key is handed over as a view into the record's string, so the record must
// outlive the result and keep that field unchanged.
AccountKeys keysOf(const AccountRecord& account) {
  requireStoredKdfInBounds(account.kdf);
  return AccountKeys{
      account.email, account.kdf, account.protectedUserKey, account.localPasswordHash,
      account.pinProtectedUserKey ? std::optional<std::string_view>(*account.pinProtectedUserKey) : std::nullopt};
}

AccountSummary summaryOf(const AccountRecord& account) {
  return {account.userId, account.email, account.name, account.serverUrl, account.avatarColor};
}

// The insecure flag is worked out from the address on each call, so it cannot disagree with the
// address beside it.
nlohmann::ordered_json summaryToJson(const AccountSummary& summary) {
  return {{"userId", summary.userId},
          {"email", summary.email},
          {"name", summary.name},
          {"serverUrl", summary.serverUrl},
          {"serverUrlInsecure", isInsecureServerAddress(summary.serverUrl)},
          {"avatarColor", nullable(summary.avatarColor)}};
}

}  // namespace zandrel
