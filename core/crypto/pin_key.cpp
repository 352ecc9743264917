/*
 * Wraps a copy of the user key under a stretched key derived from the PIN, and unwraps it again.
 * Both ways go through derivePinKey, so the stored e-mail and KDF settings must not change in
 * between, or the right PIN gives another key.
 */
#include "crypto/pin_key.h"

#include "crypto/crypto_error.h"
#include "crypto/enc_string.h"
#include "crypto/master_key.h"

namespace zandrel {

SymmetricKey derivePinKey(std::string_view pin, const AccountKeys& account) {
  return stretchKey(deriveKeyFromPassword(pin, account.email, account.kdf));
}

std::string protectUserKeyWithPin(const SymmetricKey& userKey, std::string_view pin, const AccountKeys& account) {
  return encryptBytes(userKey.key(), derivePinKey(pin, account)).toString();
}

SymmetricKey unlockUserKeyWithPin(const AccountKeys& account, std::string_view pin) {
  if (!account.pinProtectedUserKey || account.pinProtectedUserKey->empty()) {
    throw CryptoError("PIN unlock is not set up");
  }
  const SymmetricKey pinKey = derivePinKey(pin, account);
  // The derivation stays outside the try, so bad KDF settings keep their own error.
  try {
    return SymmetricKey(decryptBytes(*account.pinProtectedUserKey, pinKey));
  } catch (const std::exception&) {
    throw CryptoError("Invalid PIN");
  }
}

}  // namespace zandrel
