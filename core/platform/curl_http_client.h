#pragma once
// HttpClient over libcurl (7.85.0 or newer): TLS always verified against the system CA store
// (and, for a server the user gave one for, a CA file of its own besides),
// redirects followed only within the request's origin, answers capped at the request's limit,
// bounded connect and transfer times. One easy handle per request, so any number of threads may
// send at once. Nothing of a request or an answer is ever logged.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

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
  // The CA file the user added for the server at a request's address, if any. Called for each
  // request, from the thread sending it.
  using CaFileLookup = std::function<std::optional<std::filesystem::path>(std::string_view url)>;

  explicit CurlHttpClient(CurlTimeouts timeouts = {});
  HttpResponse send(const HttpRequest& request) override;
  // Set once, before the first request.
  void setCaFileLookup(CaFileLookup lookup) { caFileLookup_ = std::move(lookup); }

 private:
  struct Hop;
  static Hop nextHop(const Hop& hop, int status, std::string location);
  HttpResponse perform(CURL* handle, const HttpRequest& request, const Hop& hop) const;
  void trustCaFileOf(CURL* handle, const std::string& url) const;

  CurlTimeouts timeouts_;
  CaFileLookup caFileLookup_;
};

}  // namespace zandrel
