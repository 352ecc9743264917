#pragma once
// One encrypted value: text form "<type>.<iv>|<data>|<mac>" and the binary file form, with the
// operations every layer encrypts and decrypts through.
#include <optional>
#include <string>
#include <string_view>

#include "crypto/bytes.h"
#include "crypto/rsa.h"
#include "crypto/symmetric_key.h"

namespace zandrel {

// The encryption types of the text form. Only AesCbc256HmacSha256 and RsaOaepSha1 are ever
// created; the others are read.
enum class EncType : int {
  AesCbc256 = 0,
  AesCbc128HmacSha256 = 1,
  AesCbc256HmacSha256 = 2,
  RsaOaepSha256 = 3,
  RsaOaepSha1 = 4,
  RsaOaepSha256WithMac = 5,
  RsaOaepSha1WithMac = 6,
};

struct EncString {
  int encType = static_cast<int>(EncType::AesCbc256HmacSha256);
  Bytes data;
  std::optional<Bytes> iv;
  std::optional<Bytes> mac;

  // Throws std::invalid_argument: "Unsupported encryption type <n>" for a type outside 0 to 6,
  // "Malformed encrypted value" for missing segments, a segment that is not base64 or a type
  // prefix that is not a number. Segments beyond those the type names are ignored.
  static EncString parse(std::string_view text);
  std::string toString() const;
  // The text form written straight into `out`, which grows once: a whole vault encrypted as one
  // value is not copied on its way into a file.
  void appendText(SecureString& out) const;
  std::size_t textLength() const;
};

inline constexpr std::string_view kNoMacKeyMessage = "A key without an authentication half cannot encrypt";

// Always type 2: a 32-byte key, which has no MAC half, is refused with std::invalid_argument
// (kNoMacKeyMessage). Type-0 values are only ever read.
EncString encryptBytes(ByteView plaintext, const SymmetricKey& key);
std::string encryptText(std::string_view text, const SymmetricKey& key);
// None when the text is empty or absent: blank fields travel as null.
std::optional<std::string> encryptOptional(const std::optional<std::string>& text, const SymmetricKey& key);

// Throw CryptoError with the fixed messages ("MAC mismatch", "Decryption failed", ...); the MAC is
// always verified before anything is decrypted. The text forms also throw the parse errors.
Bytes decryptBytes(const EncString& value, const SymmetricKey& key);
Bytes decryptBytes(std::string_view text, const SymmetricKey& key);
std::string decryptText(const EncString& value, const SymmetricKey& key);
std::string decryptText(std::string_view text, const SymmetricKey& key);
// The empty text when the value is empty or absent, without touching the key.
std::string decryptOptional(const std::optional<std::string>& text, const SymmetricKey& key);

// Binary form: type byte, 16-byte iv, 32-byte MAC (type 2 only), ciphertext.
Bytes encryptFile(ByteView plaintext, const SymmetricKey& key);
Bytes decryptFile(ByteView bytes, const SymmetricKey& key);

}  // namespace zandrel
