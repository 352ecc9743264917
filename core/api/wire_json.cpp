/*
 * Turns simdjson's error codes into absent values, so reading a record never throws on odd data;
 * only parsing does. The typed getters all start from `member`, which filters out missing and null
 * values, and then ask the element for their type. Elements and text views point into memory the
 * parser owns, so the parser must outlive them and must not parse another document meanwhile.
 */
#include "api/wire_json.h"

#include <cmath>
#include <stdexcept>

#include "platform/padded_text.h"

namespace zandrel {

std::optional<simdjson::dom::element> WireObject::member(std::string_view key) const {
  simdjson::dom::object object;
  if (element_.get_object().get(object) != simdjson::SUCCESS) return std::nullopt;
  simdjson::dom::element value;
  // An explicit null counts as missing, so `flag` gives `whenAbsent` for it and `textOr` gives the
  // fallback.
  if (object.at_key(key).get(value) != simdjson::SUCCESS || value.is_null()) return std::nullopt;
  return value;
}

std::optional<std::string_view> WireObject::textView(std::string_view key) const {
  auto value = member(key);
  std::string_view text;
  if (!value || value->get_string().get(text) != simdjson::SUCCESS) return std::nullopt;
  return text;
}

std::optional<std::string> WireObject::text(std::string_view key) const {
  auto value = textView(key);
  if (!value) return std::nullopt;
  return std::string(*value);
}

std::string WireObject::textOr(std::string_view key, std::string_view fallback) const {
  auto value = text(key);
  return value ? std::move(*value) : std::string(fallback);
}

// The text is tried first and returned unchanged; 12 and 12.0 both give "12", while 1.5, true or a
// missing member give an empty string.
std::string WireObject::textOrNumber(std::string_view key) const {
  if (auto value = text(key)) return std::move(*value);
  if (auto number = integer(key)) return std::to_string(*number);
  return {};
}

bool WireObject::flag(std::string_view key, bool whenAbsent) const {
  auto value = member(key);
  bool flag = false;
  if (!value || value->get_bool().get(flag) != simdjson::SUCCESS) return whenAbsent;
  return flag;
}

std::optional<std::int64_t> WireObject::integer(std::string_view key) const {
  auto value = member(key);
  if (!value) return std::nullopt;
  std::int64_t integer = 0;
  if (value->get_int64().get(integer) == simdjson::SUCCESS) return integer;
  // Some servers write whole numbers as 1.0; anything fractional or huge is not a count or enum.
  double number = 0;
  // The bound lies just under 2^53 (about 9.007e15), below which a double holds every whole number
  // exactly, so the cast loses nothing: 3.0 gives 3, 2.5 gives none.
  if (value->get_double().get(number) == simdjson::SUCCESS && std::isfinite(number) && number == std::floor(number) &&
      std::fabs(number) < 9.0e15) {
    return static_cast<std::int64_t>(number);
  }
  return std::nullopt;
}

std::optional<WireObject> WireObject::object(std::string_view key) const {
  auto value = member(key);
  if (!value || !value->is_object()) return std::nullopt;
  return WireObject(*value);
}

std::optional<simdjson::dom::array> WireObject::array(std::string_view key) const {
  auto value = member(key);
  simdjson::dom::array array;
  if (value && value->get_array().get(array) == simdjson::SUCCESS) return array;
  return std::nullopt;
}

// simdjson may read this many bytes past the end of a text it parses in place, so a smaller
// padding must stop the build.
static_assert(kTextReadPadding >= simdjson::SIMDJSON_PADDING);

namespace {

simdjson::dom::element parseOrThrow(simdjson::dom::parser& parser, std::string_view json, bool copyFirst) {
  simdjson::dom::element root;
  if (parser.parse(json.data(), json.size(), copyFirst).get(root) != simdjson::SUCCESS) {
    throw std::invalid_argument("Invalid JSON");
  }
  return root;
}

}  // namespace

simdjson::dom::element parseWireDocument(simdjson::dom::parser& parser, std::string_view json) {
  // A view tells nothing about the bytes behind its end, so the parser is told to copy.
  return parseOrThrow(parser, json, true);
}

simdjson::dom::element parseWireDocument(simdjson::dom::parser& parser, const std::string& json) {
  return parseOrThrow(parser, json, !hasReadPadding(json));
}

}  // namespace zandrel
