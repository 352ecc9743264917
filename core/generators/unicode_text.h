#pragma once
// Text rules shared by the key parsers and the strength meter. Keys and passwords arrive as UTF-8
// typed or pasted by people, so white space means every Unicode space and line break (not only
// ASCII), and case changes use the full Unicode mappings. Results that may hold secrets are
// SecureString; nothing here copies text into unwiped heap storage.
#include <string_view>
#include <vector>

#include "crypto/bytes.h"

namespace zandrel {

// White space as text fields trim it: Unicode White_Space except U+0085, plus U+FEFF.
bool isWhiteSpace(char32_t codePoint);

std::string_view trimWhiteSpace(std::string_view text);
// The parts between runs of white space; no empty parts.
std::vector<std::string_view> splitAtWhiteSpace(std::string_view text);

// Full case mapping (one code point may become several, e.g. U+00DF to "SS"). Malformed UTF-8
// bytes become U+FFFD.
SecureString toUpperCase(std::string_view text);
SecureString toLowerCase(std::string_view text);

// Reads the code point at offset and moves offset past it; a malformed sequence reads as U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& offset);

template <class Visit>
void forEachCodePoint(std::string_view text, Visit&& visit) {
  std::size_t offset = 0;
  while (offset < text.size()) visit(nextCodePoint(text, offset));
}

void appendUtf8(SecureString& out, char32_t codePoint);

inline char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace zandrel
