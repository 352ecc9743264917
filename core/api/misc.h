#pragma once
// Calls outside the account's data: the server's version and downloads of stored files.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "api/api_client.h"

namespace zandrel::api {

// The active account's server: its `version` text, none when the answer has none.
std::optional<std::string> serverVersion(ApiClient& client);

// A GET with no headers at all (no bearer, no device headers): the URL is a signed link and must
// not receive the account's token. A path is appended to the active account's server. An answer longer than
// `maxBytes` is refused.
Bytes downloadBytes(ApiClient& client, std::string_view urlOrPath, std::size_t maxBytes);

}  // namespace zandrel::api
