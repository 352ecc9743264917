/*
 * Treats an absent, non-text or empty member alike: each throws with the whole answer attached and
 * a fixed status of 200.
 */
#include "api/answer_text.h"

#include "api/api_error.h"

namespace zandrel {

std::string requiredAnswerText(const Json& answer, std::string_view name) {
  const Json* value = firstPresent(answer, {name});
  if (!value || !value->is_string() || value->get_ref<const std::string&>().empty()) {
    throw ApiError("The server's answer is missing " + std::string(name), 200, answer);
  }
  return value->get<std::string>();
}

}  // namespace zandrel
