/*
 * Converts between bytes and text as UTF-8, base64 and hex. Both base64 encoders that return a
 * string, and both appending overloads, end in one template, while the url-safe functions only
 * translate characters and padding around the standard ones. Decoding differs in temper: UTF-8
 * replaces what is malformed and carries on, whereas base64 throws.
 */
#include "crypto/encoding.h"

#include <array>
#include <stdexcept>

namespace zandrel {
namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Cannot collide with a real entry, since those run from 0 to 63.
constexpr std::uint8_t kNotBase64 = 0xFF;

constexpr std::array<std::uint8_t, 256> makeBase64Values() {
  std::array<std::uint8_t, 256> values{};
  values.fill(kNotBase64);
  // The cast matters where char is signed: a negative value would index outside the table.
  for (std::uint8_t i = 0; i < 64; ++i) values[static_cast<unsigned char>(kBase64Alphabet[i])] = i;
  return values;
}
constexpr auto kBase64Values = makeBase64Values();

// The white space a forgiving decoder skips: tab, line feed, form feed, carriage return, space.
constexpr bool isAsciiWhiteSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// U+FFFD in UTF-8.
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at `i`, or 0 when it is malformed; `consumed` is then
// the length of its maximal ill-formed subpart, which becomes one replacement character.
std::size_t wellFormedLength(ByteView bytes, std::size_t i, std::size_t& consumed) {
  const std::uint8_t lead = bytes[i];
  std::size_t needed = 0;
  // Range allowed for the next continuation byte. Some lead bytes narrow it for the first one: E0
  // and F0 raise the lower bound to exclude overlong forms, ED lowers the upper bound to exclude
  // surrogates, and F4 does so to stay within U+10FFFF.
  std::uint8_t lower = 0x80, upper = 0xBF;
  if (lead < 0x80) {
    consumed = 1;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  } else {
    // Covers stray continuation bytes, C0 and C1, and F5 upwards; none of them can begin a
    // sequence.
    consumed = 1;
    return 0;
  }
  std::size_t j = i + 1;
  for (std::size_t k = 0; k < needed; ++k, ++j) {
    if (j >= bytes.size() || bytes[j] < lower || bytes[j] > upper) {
      // Counts the bytes accepted so far but not the offending one, which is examined again as a
      // possible start. For E2 82 28 this gives 2, so the 28 survives as "(".
      consumed = j - i;
      return 0;
    }
    // The narrowed range applies to the first continuation byte only.
    lower = 0x80;
    upper = 0xBF;
  }
  consumed = needed + 1;
  return consumed;
}

}  // namespace

Bytes utf8Encode(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string utf8Decode(ByteView bytes) {
  std::size_t start = 0;
  // Checked at the very start only, so a later mark stays in the text.
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) start = 3;
  std::string out;
  // A first estimate, not a limit: one malformed byte turns into three output bytes.
  out.reserve(bytes.size() - start);
  std::size_t i = start;
  while (i < bytes.size()) {
    // Runs of ASCII are the common case and need no checks.
    if (bytes[i] < 0x80) {
      out.push_back(static_cast<char>(bytes[i++]));
      continue;
    }
    std::size_t consumed = 0;
    if (wellFormedLength(bytes, i, consumed) != 0) {
      out.append(reinterpret_cast<const char*>(bytes.data() + i), consumed);
    } else {
      out.append(kReplacement);
    }
    // At least 1 on every path, so the loop always advances.
    i += consumed;
  }
  return out;
}

namespace {

template <class String>
void appendBase64Text(String& out, ByteView bytes) {
  out.reserve(out.size() + base64Length(bytes.size()));
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes form 24 bits, read out as four six-bit indexes: 66 6F 6F gives 25, 38, 61, 47,
    // which is "Zm9v".
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out.push_back(kBase64Alphabet[(group >> 18) & 63]);
    out.push_back(kBase64Alphabet[(group >> 12) & 63]);
    out.push_back(kBase64Alphabet[(group >> 6) & 63]);
    out.push_back(kBase64Alphabet[group & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The one or two bytes left sit at the top of the group with zeros below. A lone 66 gives 25
    // and 32, so "Zg" and two padding signs.
    std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
    out.push_back(kBase64Alphabet[(group >> 18) & 63]);
    out.push_back(kBase64Alphabet[(group >> 12) & 63]);
    out.push_back(rest == 2 ? kBase64Alphabet[(group >> 6) & 63] : '=');
    out.push_back('=');
  }
}

}  // namespace

std::string toBase64(ByteView bytes) {
  std::string out;
  appendBase64Text(out, bytes);
  return out;
}

void appendBase64(std::string& out, ByteView bytes) { appendBase64Text(out, bytes); }
void appendBase64(SecureString& out, ByteView bytes) { appendBase64Text(out, bytes); }

Bytes fromBase64(std::string_view text) {
  // White space is dropped first; then, when the rest is whole groups of four, one or two final
  // '=' are padding. Every other character must come from the alphabet.
  std::size_t significant = 0;
  for (char c : text) significant += isAsciiWhiteSpace(c) ? 0 : 1;
  std::size_t padding = 0;
  // Otherwise no '=' counts as padding: in "Zg=" it stays a significant character and the loop
  // below rejects it.
  if (significant % 4 == 0) {
    for (auto it = text.rbegin(); it != text.rend() && padding < 2; ++it) {
      if (isAsciiWhiteSpace(*it)) continue;
      if (*it != '=') break;
      ++padding;
    }
  }
  const std::size_t length = significant - padding;
  // A lone character in the last group carries six bits, too few for a byte.
  if (length % 4 == 1) throw std::invalid_argument("Invalid base64: impossible length");

  // Every character carries six bits; the bits of an incomplete last byte are dropped.
  Bytes out(length * 6 / 8);
  std::size_t written = 0;
  std::uint32_t accumulator = 0;
  int bits = 0;
  std::size_t taken = 0;
  for (char c : text) {
    // Stops before the padding, which the table would reject.
    if (taken == length) break;
    if (isAsciiWhiteSpace(c)) continue;
    const std::uint8_t value = kBase64Values[static_cast<unsigned char>(c)];
    if (value == kNotBase64) throw std::invalid_argument("Invalid base64: unexpected character");
    ++taken;
    accumulator = (accumulator << 6) | value;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out[written++] = static_cast<std::uint8_t>(accumulator >> bits);
      // Clears the bits just written, so the accumulator stays small however long the input is.
      accumulator &= (1u << bits) - 1;
    }
  }
  return out;
}

std::string toBase64Url(ByteView bytes) {
  std::string text = toBase64(bytes);
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return text;
}

Bytes fromBase64Url(std::string_view text) {
  // A working copy, since the input is a read-only view. "Zg" is padded to "Zg==", while "Zm9vY"
  // becomes "Zm9vY===", where only two signs count as padding and the third is rejected.
  SecureString standard(text);
  for (char& c : standard) {
    if (c == '-') c = '+';
    if (c == '_') c = '/';
  }
  while (standard.size() % 4 != 0) standard.push_back('=');
  return fromBase64(standard);
}

std::string toHex(ByteView bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    // High half first, so 0A gives "0a".
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 15]);
  }
  return out;
}

}  // namespace zandrel
