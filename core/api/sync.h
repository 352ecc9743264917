#pragma once
#include <string>

#include "api/api_client.h"

namespace zandrel::api {

// The whole account data as the server sent it: the text is stored as it came and parsed by
// the vault, so it is not parsed here.
std::string fetchSync(ApiClient& client);

}  // namespace zandrel::api
