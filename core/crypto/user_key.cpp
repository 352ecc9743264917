#include "crypto/user_key.h"

#include "crypto/crypto_error.h"
#include "crypto/digest.h"
#include "crypto/enc_string.h"
#include "crypto/master_key.h"

namespace zandrel {

namespace {

// Everything new is encrypted under the user key, so it must have a MAC half: a 32-byte user key
// would have us write values anyone holding them could alter.
SymmetricKey userKeyOf(const Bytes& material) {
  if (material.size() == 32) throw CryptoError("A user key must be 64 bytes, not 32");
  return SymmetricKey(material);
}

}  // namespace

SymmetricKey unwrapUserKey(std::string_view protectedUserKey, ByteView masterKey) {
  const EncString value = EncString::parse(protectedUserKey);
  if (value.encType == static_cast<int>(EncType::AesCbc256)) {
    return userKeyOf(decryptBytes(value, SymmetricKey(masterKey)));
  }
  return userKeyOf(decryptBytes(value, stretchKey(masterKey)));
}

std::string wrapUserKey(const SymmetricKey& userKey, ByteView masterKey) {
  return encryptBytes(userKey.key(), stretchKey(masterKey)).toString();
}

UnlockedUserKey unlockUserKey(const AccountKeys& account, std::string_view password) {
  const Bytes masterKey = deriveMasterKey(password, account.email, account.kdf);
  try {
    return UnlockedUserKey{unwrapUserKey(account.protectedUserKey, masterKey), hashMasterKey(password, masterKey, 2)};
  } catch (const std::exception&) {
    // A wrong password shows up as a MAC mismatch; the caller only needs to know it failed.
    throw CryptoError("Invalid master password");
  }
}

bool verifyMasterPassword(const AccountKeys& account, std::string_view password) {
  const Bytes masterKey = deriveMasterKey(password, account.email, account.kdf);
  const std::string localHash = hashMasterKey(password, masterKey, 2);
  return constantTimeEqual(asBytes(localHash), asBytes(account.localPasswordHash));
}

std::string serverPasswordHash(const AccountKeys& account, std::string_view password) {
  return hashMasterKey(password, deriveMasterKey(password, account.email, account.kdf), 1);
}

}  // namespace zandrel
