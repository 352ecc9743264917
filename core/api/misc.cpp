/*
 * Asks the active server for its version and fetches stored files as raw bytes.
 */
#include "api/misc.h"

namespace zandrel::api {

std::optional<std::string> serverVersion(ApiClient& client) {
  const Json answer = client.request("GET", client.accountServerUrl() + "/api/config", withoutAuth({}));
  const Json* version = firstPresent(answer, {"version"});
  if (!version || !version->is_string()) return std::nullopt;
  return version->get<std::string>();
}

Bytes downloadBytes(ApiClient& client, std::string_view urlOrPath, std::size_t maxBytes) {
  const std::string url =
      urlOrPath.starts_with("http") ? std::string(urlOrPath) : client.accountServerUrl() + std::string(urlOrPath);
  // Goes to the HTTP layer directly, because client.request is the path that deals with the
  // account's authorization. The size limit travels with the request.
  HttpResponse response = client.http().send(HttpRequest{"GET", url, {}, {}, maxBytes});
  // Any status outside 200 to 299 becomes an ApiError that carries it.
  if (response.status < 200 || response.status > 299)
    throw ApiError("Download failed (" + std::to_string(response.status) + ")", response.status);
  return std::move(response.body);
}

}  // namespace zandrel::api
