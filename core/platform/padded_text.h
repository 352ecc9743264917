#pragma once
// Text that may be a whole sync answer, kept with spare room after its end. The JSON parser reads
// up to 64 bytes past the last character; with that room allocated it parses the text where it
// lies instead of first copying all of it into a buffer of its own.
#include <cstddef>
#include <string>

namespace zandrel {

inline constexpr std::size_t kTextReadPadding = 64;

inline std::string paddedText(const char* data, std::size_t size) {
  std::string text;
  text.reserve(size + kTextReadPadding);
  text.assign(data, size);
  return text;
}

inline bool hasReadPadding(const std::string& text) { return text.capacity() - text.size() >= kTextReadPadding; }

}  // namespace zandrel
