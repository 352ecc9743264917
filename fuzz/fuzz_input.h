#pragma once
// What every fuzz target shares: the input as text, and the fixed keys the seed corpus was
// encrypted with, so mutated seeds still reach the code behind a valid MAC.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "crypto/symmetric_key.h"

namespace zandrel::fuzz {

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The user key of the seed corpus: bytes 1, 8, 15, … (see corpus/README.md).
inline const SymmetricKey& corpusUserKey() {
  static const SymmetricKey key = [] {
    Bytes material(64);
    for (std::size_t i = 0; i < material.size(); ++i) material[i] = static_cast<std::uint8_t>(1 + i * 7);
    return SymmetricKey(material);
  }();
  return key;
}

}  // namespace zandrel::fuzz
