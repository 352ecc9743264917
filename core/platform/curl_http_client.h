#pragma once
// HttpClient over libcurl: TLS always verified against the system CA store, redirects followed,
// bounded connect and transfer times. One easy handle per request, so any number of threads may
// send at once. Nothing of a request or an answer is ever logged.
#include <chrono>

#include "platform/http_client.h"

namespace zandrel {

struct CurlTimeouts {
  std::chrono::milliseconds connect{15000};
  // A transfer that moves no data for this long is given up; large uploads may take longer
  // overall as long as they keep moving.
  std::chrono::seconds stalled{60};
  std::chrono::milliseconds total{600000};
};

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(CurlTimeouts timeouts = {});
  HttpResponse send(const HttpRequest& request) override;

 private:
  CurlTimeouts timeouts_;
};

}  // namespace zandrel
