#pragma once
// Calls outside the account's data: the server's version, downloads of stored files, and the
// address of a website's icon.
#include <optional>
#include <string>
#include <string_view>

#include "api/api_client.h"

namespace zandrel::api {

// The active account's server: its `version` text, none when the answer has none.
std::optional<std::string> serverVersion(ApiClient& client);

// A GET with no headers at all (no bearer, no device headers): the URL is a signed link and must
// not receive the account's token. A path is appended to the active account's server.
Bytes downloadBytes(ApiClient& client, std::string_view urlOrPath);

// The active account's server's icon address for a website's host, or none when the address has
// no host with a dot.
std::optional<std::string> iconUrl(ApiClient& client, std::string_view website);

}  // namespace zandrel::api
