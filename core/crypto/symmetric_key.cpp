/*
 * Holds a key as one byte buffer whose length, checked once on construction, decides the rest: the
 * first 32 bytes encrypt, and a second 32, when present, authenticate. Generated and base64 keys
 * go through the same constructor, so they meet the same check.
 */
#include "crypto/symmetric_key.h"

#include <stdexcept>

#include "crypto/encoding.h"
#include "crypto/random.h"

namespace zandrel {
namespace {

constexpr std::size_t kHalf = 32;

ByteView checkedLength(ByteView material) {
  if (material.size() != kHalf && material.size() != 2 * kHalf) {
    throw std::invalid_argument("Unsupported key length " + std::to_string(material.size()));
  }
  return material;
}

}  // namespace

SymmetricKey::SymmetricKey(ByteView material) {
  ByteView checked = checkedLength(material);
  key_.assign(checked.begin(), checked.end());
}

SymmetricKey SymmetricKey::generate() { return SymmetricKey(randomBytes(2 * kHalf)); }

SymmetricKey SymmetricKey::fromB64(std::string_view text) { return SymmetricKey(fromBase64(text)); }

// Both halves are views into key_, so neither may outlive this object.
ByteView SymmetricKey::encKey() const { return ByteView(key_).first(kHalf); }

std::optional<ByteView> SymmetricKey::macKey() const {
  if (!hasMac()) return std::nullopt;
  return ByteView(key_).subspan(kHalf);
}

std::string SymmetricKey::toB64() const { return toBase64(key_); }

}  // namespace zandrel
