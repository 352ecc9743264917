/*
 * Walks UTF-8 text one code point at a time to trim it, split it or change its case, using ICU for
 * character properties and mappings. Trimming and splitting return views into the caller's text,
 * which must outlive them; case mapping builds a new SecureString. Malformed bytes read as U+FFFD,
 * which is not white space, so they end a trim and never separate parts.
 */
#include "generators/unicode_text.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <array>

namespace zandrel {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Mirror of nextCodePoint: reads the code point that stops just before end and moves end back to
// its first byte. The caller must make sure end is above zero.
char32_t previousCodePoint(std::string_view text, std::size_t& end) {
  std::int32_t index = static_cast<std::int32_t>(end);
  UChar32 codePoint = 0;
  U8_PREV(reinterpret_cast<const std::uint8_t*>(text.data()), 0, index, codePoint);
  end = static_cast<std::size_t>(index);
  return codePoint < 0 ? kReplacementCharacter : static_cast<char32_t>(codePoint);
}

// Maps one code point with ICU's full, locale-independent case mapping. Working one code point at
// a time keeps every buffer on the stack; the only context-dependent root mapping (Greek final
// sigma) never yields a letter the callers look for.
enum class Case { Upper, Lower };

char mapAsciiCase(char c, Case target) { return target == Case::Upper ? asciiUpper(c) : asciiLower(c); }

// ASCII is mapped directly and the rest goes through ICU as UTF-16 and back. The empty locale name
// selects the root mappings, so results do not change with the user's language.
SecureString mapCase(std::string_view text, Case target) {
  SecureString out;
  out.reserve(text.size());
  forEachCodePoint(text, [&](char32_t codePoint) {
    if (codePoint < 0x80) {
      out.push_back(mapAsciiCase(static_cast<char>(codePoint), target));
      return;
    }
    // Two units, because a code point above U+FFFF needs a surrogate pair.
    std::array<UChar, 2> source{};
    std::int32_t sourceLength = 0;
    U16_APPEND_UNSAFE(source.data(), sourceLength, static_cast<UChar32>(codePoint));
    // Room for mappings that grow: U+00DF becomes two units, "SS", and no full mapping exceeds
    // three code points.
    std::array<UChar, 8> mapped{};
    UErrorCode status = U_ZERO_ERROR;
    const auto capacity = static_cast<std::int32_t>(mapped.size());
    const std::int32_t mappedLength =
        target == Case::Upper ? u_strToUpper(mapped.data(), capacity, source.data(), sourceLength, "", &status)
                              : u_strToLower(mapped.data(), capacity, source.data(), sourceLength, "", &status);
    // A character that cannot be mapped is kept as it was, so no input is dropped.
    if (U_FAILURE(status)) {
      appendUtf8(out, codePoint);
      return;
    }
    for (std::int32_t i = 0; i < mappedLength;) {
      UChar32 c = 0;
      U16_NEXT(mapped.data(), i, mappedLength, c);
      appendUtf8(out, static_cast<char32_t>(c));
    }
  });
  return out;
}

}  // namespace

bool isWhiteSpace(char32_t codePoint) {
  if (codePoint == 0xFEFF) return true;
  // Must come before the property lookup, which counts U+0085 as white space.
  if (codePoint == 0x85) return false;
  return u_hasBinaryProperty(static_cast<UChar32>(codePoint), UCHAR_WHITE_SPACE) != 0;
}

std::string_view trimWhiteSpace(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    // nextCodePoint advances only the copy, so begin stays on the first character that is kept.
    if (!isWhiteSpace(nextCodePoint(text, next))) break;
    begin = next;
  }
  std::size_t end = text.size();
  // Stopping at begin keeps text that is all white space from being walked twice and yields an
  // empty view.
  while (end > begin) {
    std::size_t previous = end;
    if (!isWhiteSpace(previousCodePoint(text, previous))) break;
    end = previous;
  }
  return text.substr(begin, end - begin);
}

std::vector<std::string_view> splitAtWhiteSpace(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t partBegin = 0;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const std::size_t codePointBegin = offset;
    if (isWhiteSpace(nextCodePoint(text, offset))) {
      // Equal offsets mean leading or repeated white space, which would give an empty part. In "a
      // b" the space at 1 closes the part from 0, and the next part starts at 2.
      if (codePointBegin > partBegin) parts.push_back(text.substr(partBegin, codePointBegin - partBegin));
      partBegin = offset;
    }
  }
  // The last part has no white space after it to close it.
  if (text.size() > partBegin) parts.push_back(text.substr(partBegin));
  return parts;
}

SecureString toUpperCase(std::string_view text) { return mapCase(text, Case::Upper); }

SecureString toLowerCase(std::string_view text) { return mapCase(text, Case::Lower); }

// The offset must be below the text size. It always moves forward, even over malformed bytes,
// which is what lets the loops built on it end.
char32_t nextCodePoint(std::string_view text, std::size_t& offset) {
  std::int32_t index = static_cast<std::int32_t>(offset);
  UChar32 codePoint = 0;
  U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), index, static_cast<std::int32_t>(text.size()), codePoint);
  offset = static_cast<std::size_t>(index);
  return codePoint < 0 ? kReplacementCharacter : static_cast<char32_t>(codePoint);
}

void appendUtf8(SecureString& out, char32_t codePoint) {
  std::array<std::uint8_t, 4> buffer{};
  std::int32_t length = 0;
  // The macro does no range checks, so the code point must be valid; four bytes is the longest
  // UTF-8 form.
  U8_APPEND_UNSAFE(buffer.data(), length, static_cast<UChar32>(codePoint));
  out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(length));
}

}  // namespace zandrel
