#pragma once
// HttpClient over libcurl (7.85.0 or newer): TLS always verified against the system CA store,
// redirects followed only within the request's origin, answers capped at the request's limit,
// bounded connect and transfer times. One easy handle per request, so any number of threads may
// send at once. Nothing of a request or an answer is ever logged.
#include <chrono>

#include <curl/curl.h>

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
  struct Hop;
  static Hop nextHop(const Hop& hop, int status, std::string location);
  HttpResponse perform(CURL* handle, const HttpRequest& request, const Hop& hop) const;

  CurlTimeouts timeouts_;
};

}  // namespace zandrel
