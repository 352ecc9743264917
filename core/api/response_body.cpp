/*
 * Turns raw answers into JSON values and failed answers into a message for the user. Text that is
 * not JSON, such as a proxy's HTML page, is kept as a JSON string; errorMessageFrom then finds no
 * object and gives its fallback. Validation messages come before the nested error models, and
 * those before the top-level fields.
 */
#include "api/response_body.h"

#include "api/api_error.h"

namespace zandrel {

namespace {

constexpr std::string_view kTooDeep = "The server's answer is nested too deeply to be read";

std::optional<std::string> firstValidationMessage(const Json& body) {
  const Json* errors = firstPresent(body, {"validationErrors", "ValidationErrors"});
  if (!errors || !errors->is_object()) return std::nullopt;
  // Each field maps to a list of messages (or a single one); flattened one level, the first
  // element of the whole sequence decides.
  for (const auto& value : *errors) {
    if (value.is_array() && value.empty()) continue;
    const Json& first = value.is_array() ? value.front() : value;
    if (first.is_string() && !first.get_ref<const std::string&>().empty()) return first.get<std::string>();
    // The first field that is not an empty list decides alone: {"a":[""],"b":["x"]} gives none,
    // and "x" is not looked at.
    return std::nullopt;
  }
  return std::nullopt;
}

// The pointer refers into `body`, so it is valid only as long as the body is.
const Json* nestedString(const Json& body, const char* object, const char* field) {
  const auto outer = body.find(object);
  if (outer == body.end() || !outer->is_object()) return nullptr;
  const auto inner = outer->find(field);
  return inner != outer->end() && inner->is_string() ? &*inner : nullptr;
}

const Json* topString(const Json& body, const char* field) {
  const auto found = body.find(field);
  return found != body.end() && found->is_string() ? &*found : nullptr;
}

}  // namespace

Json readResponseBody(const HttpResponse& response) {
  if (response.body.empty()) return nullptr;
  const std::string_view text(reinterpret_cast<const char*>(response.body.data()), response.body.size());
  // Checked apart from the parse, so that text nested too deeply raises an error and is not
  // returned as plain text.
  if (!jsonNestingWithinLimit(text)) throw ApiError(std::string(kTooDeep), response.status);
  Json parsed = Json::parse(text, nullptr, false);
  if (!parsed.is_discarded()) return parsed;
  return Json(std::string(text));
}

std::string errorMessageFrom(const Json& body, std::string_view fallback) {
  if (!body.is_object()) return std::string(fallback);
  if (auto message = firstValidationMessage(body)) return *message;
  for (const Json* candidate :
       {nestedString(body, "errorModel", "message"), nestedString(body, "ErrorModel", "Message"),
        topString(body, "message"), topString(body, "Message"), topString(body, "error_description")}) {
    // An empty string counts as found: {"message":""} gives "" and not the fallback.
    if (candidate) return candidate->get<std::string>();
  }
  return std::string(fallback);
}

}  // namespace zandrel
