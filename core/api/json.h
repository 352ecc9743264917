#pragma once
// Server JSON keeps its member order: request bodies are sent in the order the protocol gives,
// and answers are read (and stored) in the order the server wrote them.
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace zandrel {

using Json = nlohmann::ordered_json;

// The deepest nesting of arrays and objects read from outside. Answers of the protocol nest a
// handful of levels; a value is copied, compared and printed recursively, so an answer nested
// a hundred thousand levels deep would otherwise end the process on a stack overflow.
inline constexpr int kMaxJsonDepth = 128;

// Whether the text's arrays and objects nest no deeper than kMaxJsonDepth (text inside strings
// does not count). Linear and allocation-free, so it can run before any parser.
bool jsonNestingWithinLimit(std::string_view text);

// JSON from outside: a discarded value for text that is not JSON or nests deeper than kMaxJsonDepth.
Json parseOutsideJson(std::string_view text);

// The first of `names` that `object` holds with a non-null value: how answers that may come in
// camel or Pascal case are read.
const Json* firstPresent(const Json& object, std::initializer_list<std::string_view> names);

inline Json textOrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// A whole number that fits an int, else none.
std::optional<int> intValue(const Json* value);

}  // namespace zandrel
