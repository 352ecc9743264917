/*
 * Reads JSON from outside without letting bad input throw. A scan bounds the nesting before the
 * parser runs, and bad text comes back as a discarded value that callers must test for. The result
 * of firstPresent can go straight into intValue, which accepts its null pointer.
 */
#include "api/json.h"

#include <cmath>
#include <limits>

namespace zandrel {

bool jsonNestingWithinLimit(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so the quote in \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

Json parseOutsideJson(std::string_view text) {
  if (!jsonNestingWithinLimit(text)) return Json(Json::value_t::discarded);
  return Json::parse(text, nullptr, false);
}

const Json* firstPresent(const Json& object, std::initializer_list<std::string_view> names) {
  if (!object.is_object()) return nullptr;
  for (const auto name : names) {
    const auto found = object.find(name);
    if (found != object.end() && !found->is_null()) return &*found;
  }
  return nullptr;
}

std::optional<int> intValue(const Json* value) {
  if (!value || !value->is_number()) return std::nullopt;
  const double number = value->get<double>();
  // 3.0 passes as 3 and 3.5 does not. The range is checked before the cast, which is undefined for
  // values outside int.
  if (!std::isfinite(number) || number != std::trunc(number) || number < std::numeric_limits<int>::min() ||
      number > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(number);
}

}  // namespace zandrel
