#include "api/misc.h"

#include <cctype>
#include <memory>

#include "platform/curl_library.h"

namespace zandrel::api {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curlLibrary().url_cleanup(url); }
};

std::optional<std::string> hostOf(const std::string& address) {
  const CurlLibrary& curl = curlLibrary();
  std::unique_ptr<CURLU, UrlDeleter> url(curl.url());
  if (!url) return std::nullopt;
  unsigned int flags = CURLU_NON_SUPPORT_SCHEME;
#ifdef CURLU_PUNYCODE
  flags |= CURLU_PUNYCODE;
#endif
  if (curl.url_set(url.get(), CURLUPART_URL, address.c_str(), flags) != CURLUE_OK) return std::nullopt;
  char* host = nullptr;
  if (curl.url_get(url.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || !host) return std::nullopt;
  std::string result(host);
  curl.free(host);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

std::optional<std::string> serverVersion(ApiClient& client) {
  const Json answer = client.request("GET", client.accountServerUrl() + "/api/config", withoutAuth({}));
  const Json* version = firstPresent(answer, {"version"});
  if (!version || !version->is_string()) return std::nullopt;
  return version->get<std::string>();
}

Bytes downloadBytes(ApiClient& client, std::string_view urlOrPath) {
  const std::string url =
      urlOrPath.starts_with("http") ? std::string(urlOrPath) : client.accountServerUrl() + std::string(urlOrPath);
  HttpResponse response = client.http().send(HttpRequest{"GET", url, {}, {}});
  if (response.status < 200 || response.status > 299)
    throw ApiError("Download failed (" + std::to_string(response.status) + ")", response.status);
  return std::move(response.body);
}

std::optional<std::string> iconUrl(ApiClient& client, std::string_view website) {
  std::string address(website);
  if (address.find("://") == std::string::npos) address = "https://" + address;
  const auto host = hostOf(address);
  if (!host || host->find('.') == std::string::npos) return std::nullopt;
  return client.accountServerUrl() + "/icons/" + *host + "/icon.png";
}

}  // namespace zandrel::api
