#pragma once
// A 64-byte key (AES-256 half, then HMAC-SHA-256 half) or a 32-byte key without a MAC half.
#include <optional>
#include <string>
#include <string_view>

#include "crypto/bytes.h"

namespace zandrel {

class SymmetricKey {
 public:
  // Throws std::invalid_argument("Unsupported key length <n>") for any length but 32 and 64.
  explicit SymmetricKey(ByteView material);

  static SymmetricKey generate();
  static SymmetricKey fromB64(std::string_view text);

  const Bytes& key() const { return key_; }
  ByteView encKey() const;
  std::optional<ByteView> macKey() const;
  bool hasMac() const { return key_.size() == 64; }
  int encType() const { return hasMac() ? 2 : 0; }
  std::string toB64() const;

 private:
  Bytes key_;
};

}  // namespace zandrel
