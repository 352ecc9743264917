/*
 * Turns a run of calls into indented JSON text appended to a string that the caller owns. Keys,
 * values and opening brackets first go through beforeValue, which settles the comma, line break
 * and indent from the stack of open levels, so the value methods only append their own text. Calls
 * must nest properly: a key is followed by its value, and a close needs an open level.
 */
#include "transfer/json_text_writer.h"

#include <algorithm>
#include <string>

#include <simdjson.h>

#include "generators/unicode_text.h"

namespace zandrel {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendEscaped(SecureString& out, char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      if (static_cast<unsigned char>(c) < 0x20) {
        out += "\\u00";
        out.push_back(kHexDigits[(c >> 4) & 0xF]);
        out.push_back(kHexDigits[c & 0xF]);
      } else {
        out.push_back(c);
      }
  }
}

}  // namespace

void appendJsonString(SecureString& out, std::string_view value) {
  out.push_back('"');
  if (simdjson::validate_utf8(value)) {
    for (char c : value) appendEscaped(out, c);
  } else {
    // Rare: re-encode code point by code point, malformed sequences becoming U+FFFD.
    SecureString clean;
    forEachCodePoint(value, [&](char32_t codePoint) { appendUtf8(clean, codePoint); });
    for (char c : clean) appendEscaped(out, c);
  }
  out.push_back('"');
}

void JsonTextWriter::newLine() {
  out_.push_back('\n');
  out_.append(levels_.size() * 2, ' ');
}

void JsonTextWriter::beforeValue() {
  // The comma and line break were already written before the key, so its value stays on the same
  // line.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  if (!levels_.back().empty) out_.push_back(',');
  levels_.back().empty = false;
  newLine();
}

void JsonTextWriter::key(std::string_view name) {
  beforeValue();
  appendJsonString(out_, name);
  out_ += ": ";
  afterKey_ = true;
}

void JsonTextWriter::open(char bracket) {
  beforeValue();
  out_.push_back(bracket);
  levels_.push_back({});
}

void JsonTextWriter::close(char bracket) {
  const bool empty = levels_.back().empty;
  // Popped before newLine, so the closing bracket is indented like the line that opened it.
  levels_.pop_back();
  if (!empty) newLine();
  out_.push_back(bracket);
}

void JsonTextWriter::string(std::string_view text) {
  beforeValue();
  appendJsonString(out_, text);
}

void JsonTextWriter::stringOrNull(std::string_view text) {
  if (text.empty()) {
    null();
  } else {
    string(text);
  }
}

void JsonTextWriter::encrypted(const EncString& value) {
  beforeValue();
  // Room for the closing lines as well, so a value that fills most of the text is the last
  // thing that makes it grow.
  out_.reserve(out_.size() + value.textLength() + 2 + levels_.size() * (2 * levels_.size() + 2));
  out_.push_back('"');
  value.appendText(out_);
  out_.push_back('"');
}

void JsonTextWriter::number(std::int64_t value) {
  beforeValue();
  out_ += std::to_string(value);
}

void JsonTextWriter::boolean(bool value) {
  beforeValue();
  out_ += value ? "true" : "false";
}

void JsonTextWriter::null() {
  beforeValue();
  out_ += "null";
}

void JsonTextWriter::numberText(std::string_view text) {
  beforeValue();
  out_ += text;
}

JsonTextWriter::Mark JsonTextWriter::mark() const {
  return {out_.size(), levels_.size(), levels_.empty() || levels_.back().empty};
}

void JsonTextWriter::rewind(const Mark& mark) {
  // Shrinking alone would leave the old bytes in the buffer, so they are zeroed while still part
  // of the string.
  std::fill(out_.begin() + static_cast<std::ptrdiff_t>(mark.size), out_.end(), '\0');
  out_.resize(mark.size);
  levels_.resize(mark.depth);
  // If the removed value was the first in its list, the next one must again go without a comma.
  if (!levels_.empty()) levels_.back().empty = mark.empty;
  afterKey_ = false;
}

}  // namespace zandrel
