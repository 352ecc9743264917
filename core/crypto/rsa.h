#pragma once
// RSA-OAEP for organisation keys and the account key pair. Public keys travel as DER
// SubjectPublicKeyInfo, private keys as DER PKCS#8.
#include <string>
#include <string_view>

#include "crypto/bytes.h"

namespace zandrel {

// An EncString text of type 4 (OAEP with SHA-1). Throws std::invalid_argument for a key that is
// not an RSA public key.
std::string rsaEncrypt(ByteView plaintext, ByteView publicKeySpki);
// Types 4 and 6 decrypt with OAEP SHA-1, 3 and 5 with OAEP SHA-256; any other type is
// CryptoError("Not an RSA-encrypted value"). A bad key or ciphertext is a CryptoError too.
Bytes rsaDecrypt(std::string_view text, ByteView privateKeyPkcs8);

struct RsaKeyPair {
  Bytes publicKey;   // SPKI DER
  Bytes privateKey;  // PKCS#8 DER
};

// 2048-bit modulus, public exponent 65537.
RsaKeyPair generateRsaKeyPair();
// The SPKI of the key's modulus and exponent, byte for byte what generateRsaKeyPair exports.
Bytes publicKeyFromPrivateKey(ByteView privateKeyPkcs8);

}  // namespace zandrel
