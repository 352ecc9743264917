#pragma once
// HttpClient over libcurl: TLS always verified against the system CA store, redirects followed,
// bounded connect and transfer times. One easy handle per request, so any number of threads may
// send at once. Nothing of a request or an answer is ever logged.
#include <chrono>

#include "platform/http_client.h"

namespace zandrel {

struct CurlTimeouts {
  std::chrono::milliseconds connect{15000};
  std::chrono::milliseconds transfer{120000};
};

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(CurlTimeouts timeouts = {});
  HttpResponse send(const HttpRequest& request) override;

 private:
  CurlTimeouts timeouts_;
};

}  // namespace zandrel
