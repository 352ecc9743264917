/*
 * Turns base32 text into bytes by collecting five bits per symbol and emitting a byte whenever
 * eight are ready.
 */
#include "generators/base32.h"

#include <stdexcept>

#include "generators/unicode_text.h"

namespace zandrel {

namespace {

constexpr std::string_view kBase32Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

bool isIgnored(char32_t c) { return c == '=' || c == '-' || isWhiteSpace(c); }

}  // namespace

Bytes base32Decode(std::string_view text) {
  const SecureString upper = toUpperCase(text);
  Bytes out;
  out.reserve(upper.size() * 5 / 8);
  std::uint32_t buffer = 0;
  int bits = 0;
  forEachCodePoint(upper, [&](char32_t c) {
    if (isIgnored(c)) return;
    // The range test must precede the cast, which could otherwise turn U+0141 into "A".
    const std::size_t value = c < 0x80 ? kBase32Alphabet.find(static_cast<char>(c)) : std::string_view::npos;
    if (value == std::string_view::npos) throw std::invalid_argument("Invalid TOTP secret");
    buffer = (buffer << 5) | static_cast<std::uint32_t>(value);
    bits += 5;
    if (bits >= 8) {
      // "MY" gives 12 and 24, ten bits 0110011000: the top eight become 0x66 and two stay pending.
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(buffer >> bits));
      buffer &= (1u << bits) - 1;
    }
  });
  buffer = 0;
  return out;
}

}  // namespace zandrel
