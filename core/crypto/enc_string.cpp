/*
 * Encrypts and decrypts values in two layouts, a dotted base64 text and a packed binary file, both
 * built on encryptBytes for writing and decryptParts for reading. On the way in, parse splits the
 * text and decodes its segments, and decryptParts then checks type and MAC before it touches the
 * cipher. On the way out, the ciphertext is made first and the MAC is taken over iv and ciphertext
 * together. The segment count of a type drives parsing, printing and length calculation alike, so
 * those three must change together.
 */
#include "crypto/enc_string.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include "crypto/aes_cbc.h"
#include "crypto/crypto_error.h"
#include "crypto/digest.h"
#include "crypto/encoding.h"
#include "crypto/random.h"

namespace zandrel {
namespace {

// These two are the types decryptParts accepts. Others in the range 0 to 6 can be parsed and
// printed but are refused there.
constexpr int kAesNoMac = static_cast<int>(EncType::AesCbc256);
constexpr int kAesWithMac = static_cast<int>(EncType::AesCbc256HmacSha256);
// Both sizes fix offsets in the binary form, which has no separators, so changing either makes
// existing files unreadable.
constexpr std::size_t kIvSize = 16;
constexpr std::size_t kMacSize = 32;

// Being noreturn lets decodeSegment end in its catch block without a return value.
[[noreturn]] void throwMalformed() { throw std::invalid_argument("Malformed encrypted value"); }

std::string typeText(int type) { return std::to_string(type); }

// How many body segments each type carries: iv|data, iv|data|mac, data, or data|mac.
std::size_t segmentCount(int type) {
  switch (type) {
    case 0:
      return 2;
    case 1:
    case 2:
      return 3;
    case 3:
    case 4:
      return 1;
    case 5:
    case 6:
      return 2;
    default:
      throw std::invalid_argument("Unsupported encryption type " + typeText(type));
  }
}

// A text without a type prefix is type 1 when it has exactly three segments, else type 0.
int typeOfUnprefixedBody(std::string_view body) {
  std::size_t bars = 0;
  for (char c : body) bars += c == '|' ? 1 : 0;
  return bars == 2 ? 1 : 0;
}

// The whole prefix must be one number that fits an int: "2x" stops early at the x and
// "99999999999999" is out of range, so both are malformed. "-1" does parse, and segmentCount then
// refuses it as unsupported.
int parseTypePrefix(std::string_view prefix) {
  int type = 0;
  const auto [end, error] = std::from_chars(prefix.data(), prefix.data() + prefix.size(), type);
  if (prefix.empty() || error != std::errc() || end != prefix.data() + prefix.size()) throwMalformed();
  return type;
}

// Translates the decoder's own messages into the single malformed-value message that parse
// reports.
Bytes decodeSegment(std::string_view segment) {
  try {
    return fromBase64(segment);
  } catch (const std::invalid_argument&) {
    throwMalformed();
  }
}

// The checks in their fixed order: type, then MAC presence, then the MAC itself, and only then
// the decryption, whose failure reason is never reported.
Bytes decryptParts(int type, ByteView iv, ByteView data, const std::optional<ByteView>& mac, const SymmetricKey& key) {
  if (type != kAesNoMac && type != kAesWithMac) throw CryptoError("Unexpected encryption type " + typeText(type));
  if (type == kAesWithMac) {
    // Tested before the next line dereferences both optionals.
    if (!key.hasMac() || !mac) throw CryptoError("MAC missing");
    // The MAC covers the iv as well as the ciphertext, in that order, exactly as encryptBytes
    // computes it. Swapping the parts would make every stored value fail.
    if (!constantTimeEqual(hmacOfParts(*key.macKey(), {iv, data}), *mac)) throw CryptoError("MAC mismatch");
  } else if (key.hasMac()) {
    // A value without a MAC is accepted only under a key that has none.
    throw CryptoError("MAC missing");
  }
  // Any failure in here, be it a wrong iv length, a partial block or bad padding, leaves with the
  // same message, so callers cannot tell them apart.
  try {
    return aesCbcDecrypt(data, iv, key.encKey());
  } catch (const std::exception&) {
    throw CryptoError("Decryption failed");
  }
}

// The view borrows from the optional's bytes, which must outlive it.
std::optional<ByteView> optionalView(const std::optional<Bytes>& bytes) {
  if (!bytes) return std::nullopt;
  return ByteView(*bytes);
}

}  // namespace

EncString EncString::parse(std::string_view text) {
  EncString value;
  std::string_view body = text;
  // The base64 alphabet has no dot, so in a well-formed value the first dot can only end the type
  // prefix.
  if (const auto dot = text.find('.'); dot == std::string_view::npos) {
    value.encType = typeOfUnprefixedBody(body);
  } else {
    value.encType = parseTypePrefix(text.substr(0, dot));
    body = text.substr(dot + 1);
  }
  // Runs before any splitting, so an unsupported type is reported even when the segments are bad
  // too.
  const std::size_t needed = segmentCount(value.encType);

  std::array<std::string_view, 3> segments;
  std::size_t position = 0;
  for (std::size_t i = 0; i < needed; ++i) {
    // The position passes the end only after a segment that had no bar behind it. For type 2 with
    // body "AA==|AQ==" (9 characters) it goes 0, 5, 10, and the third round fails because 10 > 9.
    // With a trailing bar the size is 10, so the third segment exists and is empty.
    if (position > body.size()) throwMalformed();
    const std::size_t bar = body.find('|', position);
    const std::size_t end = bar == std::string_view::npos ? body.size() : bar;
    segments[i] = body.substr(position, end - position);
    position = end + 1;
  }

  // Types 0 to 2 start with an iv; 3 to 6 start with the data. Negative types were already refused
  // by segmentCount.
  const bool hasIv = value.encType <= 2;
  std::size_t next = 0;
  if (hasIv) value.iv = decodeSegment(segments[next++]);
  value.data = decodeSegment(segments[next++]);
  if (next < needed) value.mac = decodeSegment(segments[next]);
  return value;
}

// Must agree to the character with what appendEncText writes. A type 2 value with a 16-byte iv, 32
// data bytes and a 32-byte MAC gives 2 + 24 + 1 + 44 + 1 + 44 = 116.
std::size_t EncString::textLength() const {
  const std::size_t needed = segmentCount(encType);
  const bool hasIv = encType <= 2;
  std::size_t length = typeText(encType).size() + 1 + base64Length(data.size());
  if (hasIv) length += base64Length(iv ? iv->size() : 0) + 1;
  // Compares the segments already counted with those the type needs, so a MAC is added for types
  // 1, 2, 5 and 6. A missing one still counts its bar, as appendEncText prints it.
  if ((hasIv ? 2u : 1u) < needed) length += 1 + base64Length(mac ? mac->size() : 0);
  return length;
}

namespace {

ByteView viewOr(const std::optional<Bytes>& bytes) { return bytes ? ByteView(*bytes) : ByteView(); }

template <class String>
void appendEncText(const EncString& value, String& out) {
  const std::size_t needed = segmentCount(value.encType);
  const bool hasIv = value.encType <= 2;
  // Reserves for the complete text up front, so the smaller reservations inside appendBase64 find
  // the room already there.
  out.reserve(out.size() + value.textLength());
  out += typeText(value.encType);
  out.push_back('.');
  if (hasIv) {
    appendBase64(out, viewOr(value.iv));
    out.push_back('|');
  }
  appendBase64(out, value.data);
  if ((hasIv ? 2u : 1u) < needed) {
    out.push_back('|');
    appendBase64(out, viewOr(value.mac));
  }
}

}  // namespace

void EncString::appendText(SecureString& out) const { appendEncText(*this, out); }

std::string EncString::toString() const {
  std::string text;
  appendEncText(*this, text);
  return text;
}

EncString encryptBytes(ByteView plaintext, const SymmetricKey& key) {
  // A value without a MAC can be altered unnoticed. Keys without a MAC half come only from old
  // wrappings or from a server's answer, and whatever a server sends must not make us write one.
  if (!key.hasMac()) throw std::invalid_argument(std::string(kNoMacKeyMessage));
  EncString value;
  value.encType = key.encType();
  // A new random iv for each call makes equal plaintexts encrypt to different values.
  value.iv = randomBytes(kIvSize);
  value.data = aesCbcEncrypt(plaintext, *value.iv, key.encKey());
  // Comes after the encryption because the MAC is computed over the finished ciphertext.
  if (key.hasMac()) value.mac = hmacOfParts(*key.macKey(), {*value.iv, value.data});
  return value;
}

std::string encryptText(std::string_view text, const SymmetricKey& key) {
  return encryptBytes(asBytes(text), key).toString();
}

// Absent and empty become the same result, so a round trip through decryptOptional returns an
// empty text for either.
std::optional<std::string> encryptOptional(const std::optional<std::string>& text, const SymmetricKey& key) {
  if (!text || text->empty()) return std::nullopt;
  return encryptText(*text, key);
}

Bytes decryptBytes(const EncString& value, const SymmetricKey& key) {
  // An absent iv is handed on as an empty view, which avoids dereferencing an empty optional.
  return decryptParts(value.encType, value.iv ? ByteView(*value.iv) : ByteView{}, value.data, optionalView(value.mac),
                      key);
}

Bytes decryptBytes(std::string_view text, const SymmetricKey& key) { return decryptBytes(EncString::parse(text), key); }

std::string decryptText(const EncString& value, const SymmetricKey& key) {
  return utf8Decode(decryptBytes(value, key));
}

std::string decryptText(std::string_view text, const SymmetricKey& key) { return utf8Decode(decryptBytes(text, key)); }

std::string decryptOptional(const std::optional<std::string>& text, const SymmetricKey& key) {
  if (!text || text->empty()) return {};
  return decryptText(std::string_view(*text), key);
}

Bytes encryptFile(ByteView plaintext, const SymmetricKey& key) {
  const EncString value = encryptBytes(plaintext, key);
  const Bytes type{static_cast<std::uint8_t>(value.encType)};
  // Here the MAC stands before the ciphertext, unlike in the text form: its fixed size lets the
  // ciphertext simply run to the end of the file.
  return concatBytes(type, *value.iv, value.mac.value_or(Bytes{}), value.data);
}

Bytes decryptFile(ByteView bytes, const SymmetricKey& key) {
  // Empty input has no first byte to read; -1 matches neither type and so ends in the
  // unsupported-type error.
  const int type = bytes.empty() ? -1 : bytes[0];
  if (type != kAesNoMac && type != kAesWithMac) throw CryptoError("Unsupported file encryption type");
  // The header is 17 bytes for type 0 and 49 for type 2.
  const std::size_t header = 1 + kIvSize + (type == kAesWithMac ? kMacSize : 0);
  // Must precede the subspan calls, whose offsets have to lie inside the input.
  if (bytes.size() < header) throw CryptoError("Decryption failed");
  const ByteView iv = bytes.subspan(1, kIvSize);
  std::optional<ByteView> mac;
  if (type == kAesWithMac) mac = bytes.subspan(1 + kIvSize, kMacSize);
  return decryptParts(type, iv, bytes.subspan(header), mac, key);
}

}  // namespace zandrel
