/*
 * Decodes hex digits of either case two at a time, and throws std::invalid_argument on an odd
 * length or another character.
 */
#pragma once
// Published test vectors are written in hex; this turns them into bytes.
#include <stdexcept>
#include <string_view>

#include "crypto/bytes.h"

namespace zandrel::test {

inline Bytes hexBytes(std::string_view hex) {
  auto nibble = [](char c) -> std::uint8_t {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    throw std::invalid_argument("not a hex digit");
  };
  // Checked before the loop, which reads hex[i + 1] without a bounds check; empty text gives no
  // bytes.
  if (hex.size() % 2 != 0) throw std::invalid_argument("odd hex length");
  Bytes out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    // For "a7" the nibbles are 10 and 7, giving 160 | 7 = 167.
    out.push_back(static_cast<std::uint8_t>((nibble(hex[i]) << 4) | nibble(hex[i + 1])));
  }
  return out;
}

inline Bytes repeatedByte(std::uint8_t value, std::size_t count) { return Bytes(count, value); }

}  // namespace zandrel::test
