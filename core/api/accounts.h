#pragma once
// Account endpoints that need no key derivation of their own. Each fails as ApiClient::request does.
#include <optional>
#include <string>
#include <string_view>

#include "api/api_client.h"

namespace zandrel::api {

// Mails a two-step code for the pending login; `serverHash` is that login's server hash.
void sendEmailLoginCode(ApiClient& client, std::string_view email, std::string_view serverHash);
void requestPasswordHint(ApiClient& client, std::string_view email);
// The hint goes back unchanged from the last sync's profile (none sends null).
void updateProfile(ApiClient& client, std::string_view name, const std::optional<std::string>& masterPasswordHint);
void deleteAccount(ApiClient& client, std::string_view serverHash);

}  // namespace zandrel::api
