#pragma once
// From master password to master key, the two password hashes and the stretched key.
#include <cstdint>
#include <string>
#include <string_view>

#include "crypto/bytes.h"
#include "crypto/kdf_config.h"
#include "crypto/symmetric_key.h"

namespace zandrel {

// 32 bytes: Argon2id (salt = SHA-256 of the salt text) or PBKDF2-HMAC-SHA-256, per the config.
// The password is used exactly as typed: no normalisation, no trimming.
Bytes deriveKeyFromPassword(std::string_view password, std::string_view saltText, const KdfConfig& kdf);

// The salt of the master key: the e-mail without surrounding Unicode white space or line
// terminators, lower-cased with the full Unicode default case mapping.
std::string normalizeEmail(std::string_view email);

Bytes deriveMasterKey(std::string_view password, std::string_view email, const KdfConfig& kdf);

// Base64 of PBKDF2(master key as password, master password as salt). One iteration gives the
// hash the server checks, two the hash kept locally.
std::string hashMasterKey(std::string_view password, ByteView masterKey, std::uint32_t iterations = 1);

// The 64-byte key that wraps the user key: HKDF-Expand of the key with "enc", then with "mac".
SymmetricKey stretchKey(ByteView key);

// One login attempt's derivations, kept so that a two-step retry does not derive again.
struct PreparedLogin {
  Bytes masterKey;
  std::string serverHash;
  std::string localHash;
  KdfConfig kdf;
};

PreparedLogin prepareLogin(std::string_view email, std::string_view password, const KdfConfig& kdf);

}  // namespace zandrel
