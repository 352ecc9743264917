#pragma once
// Byte and text encodings: UTF-8, base64 (standard and url-safe) and hex.
#include <string>
#include <string_view>

#include "crypto/bytes.h"

namespace zandrel {

Bytes utf8Encode(std::string_view text);
// Never fails: malformed sequences become U+FFFD and a leading byte-order mark is dropped.
std::string utf8Decode(ByteView bytes);

std::string toBase64(ByteView bytes);
constexpr std::size_t base64Length(std::size_t byteCount) { return (byteCount + 2) / 3 * 4; }
// Append without a temporary copy: for values as large as a whole vault.
void appendBase64(std::string& out, ByteView bytes);
void appendBase64(SecureString& out, ByteView bytes);
// Forgiving: ASCII white space ignored, missing padding accepted. Throws std::invalid_argument
// on a character outside the alphabet or an impossible length.
Bytes fromBase64(std::string_view text);
std::string toBase64Url(ByteView bytes);
Bytes fromBase64Url(std::string_view text);

std::string toHex(ByteView bytes);

template <class... Parts>
Bytes concatBytes(const Parts&... parts) {
  Bytes out;
  out.reserve((std::size(parts) + ... + 0));
  (out.insert(out.end(), std::begin(parts), std::end(parts)), ...);
  return out;
}

}  // namespace zandrel
