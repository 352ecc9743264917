#pragma once
// The user key: wrapped with the stretched master key on the server, unwrapped at login and
// unlock. Unlocking and checking a password work offline.
#include <string>
#include <string_view>

#include "crypto/account_keys.h"
#include "crypto/bytes.h"
#include "crypto/symmetric_key.h"

namespace zandrel {

// A type-0 value (the oldest form) is decrypted with the raw 32-byte master key, any other with
// the stretched master key. Errors pass up unchanged; a key of any length but 64 bytes is refused.
SymmetricKey unwrapUserKey(std::string_view protectedUserKey, ByteView masterKey);
// Always type 2, under the stretched master key.
std::string wrapUserKey(const SymmetricKey& userKey, ByteView masterKey);

struct UnlockedUserKey {
  SymmetricKey userKey;
  // Freshly computed; the caller replaces the stored one when it differs.
  std::string localPasswordHash;
};

// Any failure to unwrap becomes CryptoError("Invalid master password"); errors of the key
// derivation itself (Argon2id parameters) pass up with their own text.
UnlockedUserKey unlockUserKey(const AccountKeys& account, std::string_view password);
bool verifyMasterPassword(const AccountKeys& account, std::string_view password);
// For calls that re-authenticate with the server (deleting the account or an organisation).
std::string serverPasswordHash(const AccountKeys& account, std::string_view password);

}  // namespace zandrel
