#pragma once
// One encrypted value: text form "<type>.<iv>|<data>|<mac>" and the binary file form, with the
// operations every layer encrypts and decrypts through.
#include <optional>
#include <string>
#include <string_view>

#include "crypto/bytes.h"
#include "crypto/symmetric_key.h"

namespace zandrel {

struct EncString {
  int encType = 2;
  Bytes data;
  std::optional<Bytes> iv;
  std::optional<Bytes> mac;

  // Throws std::invalid_argument ("Unsupported encryption type <n>", or a parse failure).
  static EncString parse(std::string_view text);
  std::string toString() const;
};

EncString encryptBytes(ByteView plaintext, const SymmetricKey& key);
std::string encryptText(std::string_view text, const SymmetricKey& key);
// None when the text is empty or absent.
std::optional<std::string> encryptOptional(const std::optional<std::string>& text, const SymmetricKey& key);

// Throw CryptoError with the fixed messages ("MAC mismatch", "Decryption failed", ...).
Bytes decryptBytes(const EncString& value, const SymmetricKey& key);
Bytes decryptBytes(std::string_view text, const SymmetricKey& key);
std::string decryptText(const EncString& value, const SymmetricKey& key);
std::string decryptText(std::string_view text, const SymmetricKey& key);
// The empty text when the value is empty or absent, without touching the key.
std::string decryptOptional(const std::optional<std::string>& text, const SymmetricKey& key);

Bytes encryptFile(ByteView plaintext, const SymmetricKey& key);
Bytes decryptFile(ByteView bytes, const SymmetricKey& key);

// RSA-OAEP: public key as SPKI DER, private key as PKCS#8 DER.
std::string rsaEncrypt(ByteView plaintext, ByteView publicKeySpki);
Bytes rsaDecrypt(std::string_view text, ByteView privateKeyPkcs8);

}  // namespace zandrel
