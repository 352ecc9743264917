#pragma once
// A member a server's answer must carry for a change to be put in place on this device.
#include <string>
#include <string_view>

#include "api/json.h"

namespace zandrel {

// The non-empty text member `name` of the answer. Throws ApiError "The server's answer is
// missing <name>" otherwise.
std::string requiredAnswerText(const Json& answer, std::string_view name);

}  // namespace zandrel
