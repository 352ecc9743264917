#pragma once
// Turning an answer into what callers read and what the user sees when it failed.
#include <string>
#include <string_view>

#include "api/json.h"
#include "platform/http_client.h"

namespace zandrel {

// Null for an empty body, the parsed value for JSON, and otherwise the text itself as a JSON string.
// Throws ApiError for JSON nested deeper than kMaxJsonDepth.
Json readResponseBody(const HttpResponse& response);

// The server's own message for a failure, looked up in the places servers put it; `fallback`
// when the body holds none.
std::string errorMessageFrom(const Json& body, std::string_view fallback);

}  // namespace zandrel
