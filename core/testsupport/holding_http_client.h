#pragma once
// Passes requests on to a real HttpClient, but can hold back the answer to one of them after the
// server has given it, until the test lets it go. The request has then done all it does on the
// server while its caller has not seen the answer yet: a slow answer, without any timing.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/http_client.h"

namespace zandrel::test {

class HoldingHttpClient final : public HttpClient {
 public:
  explicit HoldingHttpClient(HttpClient& inner) : inner_(inner) {}
  HttpResponse send(const HttpRequest& request) override;

  // The next request with this method whose URL path starts with `pathPrefix` is held.
  void holdNext(std::string method, std::string pathPrefix);
  // Blocks until the held request's answer has arrived.
  void waitUntilHeld();
  void release();
  // Blocks until the answer to a request with this method whose URL path starts with
  // `pathPrefix` has come back from the server (held or not).
  void waitUntilAnswered(const std::string& method, const std::string& pathPrefix);

 private:
  struct Hold {
    std::string method;
    std::string pathPrefix;
    bool taken = false;
    bool answered = false;
    bool released = false;
  };

  bool takeHold(const HttpRequest& request);

  HttpClient& inner_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Hold> hold_;
  std::vector<std::pair<std::string, std::string>> answered_;  // method, path
};

}  // namespace zandrel::test
