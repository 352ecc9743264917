#pragma once
// Passes every request on to a real HttpClient and keeps a copy, so tests can see exactly what
// went over the wire and count requests.
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/http_client.h"

namespace zandrel::test {

class RecordingHttpClient final : public HttpClient {
 public:
  explicit RecordingHttpClient(HttpClient& inner) : inner_(inner) {}
  HttpResponse send(const HttpRequest& request) override;

  std::vector<HttpRequest> requests() const;
  // Requests with this method whose URL path (query included) starts with `pathPrefix`.
  std::vector<HttpRequest> matching(std::string_view method, std::string_view pathPrefix) const;
  void clear();

 private:
  HttpClient& inner_;
  mutable std::mutex mutex_;
  std::vector<HttpRequest> requests_;
};

// The path and query of a URL ("/api/sync?x=1" of "http://host:1/api/sync?x=1").
std::string_view pathOf(std::string_view url);
// A header's value in a request, compared without letter case.
std::optional<std::string> headerOf(const HttpRequest& request, std::string_view name);
// The request body as text (empty for none or a multipart form).
std::string bodyTextOf(const HttpRequest& request);

}  // namespace zandrel::test
