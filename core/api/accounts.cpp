/*
 * Turns each account action into one call through ApiClient::request and drops the parsed answer,
 * so a failure shows only as an exception. The login code and the hint go unauthenticated to the
 * sign-in server; the profile change and the deletion go to the active account's own server.
 */
#include "api/accounts.h"

namespace zandrel::api {

void sendEmailLoginCode(ApiClient& client, std::string_view email, std::string_view serverHash) {
  client.request("POST", "/api/two-factor/send-email-login",
                 withoutAuth(jsonBody(Json{{"email", email}, {"masterPasswordHash", serverHash}})));
}

void requestPasswordHint(ApiClient& client, std::string_view email) {
  client.request("POST", "/api/accounts/password-hint", withoutAuth(jsonBody(Json{{"email", email}})));
}

void updateProfile(ApiClient& client, std::string_view name, const std::optional<std::string>& masterPasswordHint) {
  client.request(
      "PUT", "/api/accounts/profile",
      jsonBody(Json{{"culture", "en-US"}, {"name", name}, {"masterPasswordHint", textOrNull(masterPasswordHint)}}));
}

void deleteAccount(ApiClient& client, std::string_view serverHash) {
  client.request("DELETE", "/api/accounts", jsonBody(Json{{"masterPasswordHash", serverHash}}));
}

}  // namespace zandrel::api
