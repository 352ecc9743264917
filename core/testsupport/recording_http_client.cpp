/*
 * Keeps a copy of each request before passing it on, and lets tests search those copies by method
 * and path. A mutex guards the list, so sending and inspecting can happen on different threads.
 */
#include "testsupport/recording_http_client.h"

#include <algorithm>
#include <cctype>

namespace zandrel::test {

HttpResponse RecordingHttpClient::send(const HttpRequest& request) {
  {
    // Held only for the recording, so a slow request does not block others. A request whose
    // sending throws is recorded as well.
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  return inner_.send(request);
}

// Returns a copy, which stays valid while further requests arrive.
std::vector<HttpRequest> RecordingHttpClient::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<HttpRequest> RecordingHttpClient::matching(std::string_view method, std::string_view pathPrefix) const {
  std::lock_guard lock(mutex_);
  std::vector<HttpRequest> found;
  for (const auto& request : requests_) {
    if (request.method == method && pathOf(request.url).starts_with(pathPrefix)) found.push_back(request);
  }
  return found;
}

void RecordingHttpClient::clear() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

std::string_view pathOf(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return url;
  const auto path = url.find('/', scheme + 3);
  return path == std::string_view::npos ? std::string_view("/") : url.substr(path);
}

// Header names are compared without regard to case, and the first match wins.
std::optional<std::string> headerOf(const HttpRequest& request, std::string_view name) {
  for (const auto& [key, value] : request.headers) {
    if (std::ranges::equal(key, name,
                           [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }))
      return value;
  }
  return std::nullopt;
}

std::string bodyTextOf(const HttpRequest& request) {
  if (const auto* bytes = std::get_if<Bytes>(&request.body)) return std::string(bytes->begin(), bytes->end());
  return {};
}

}  // namespace zandrel::test
