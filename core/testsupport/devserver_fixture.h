#pragma once
// The bundled development server, started on a free loopback port with a fresh data directory
// and its test-control endpoints on, and stopped when the fixture goes away. The control helpers
// use the same libcurl client as the application.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

#include "platform/curl_http_client.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"

namespace zandrel::test {

struct DevServerOptions {
  std::optional<int> tokenLifetimeSeconds;
};

class DevServer {
 public:
  explicit DevServer(DevServerOptions options = {});

  const std::string& baseUrl() const { return baseUrl_; }
  HttpClient& http() { return http_; }

  // Forgets every account and all state, as a freshly started server.
  void reset();
  // Turns on two-step login for `email`; `providers` maps provider numbers (as text) to their
  // settings, e.g. {"0": {"secret": "<base32>"}, "1": {}}.
  void setTwoFactor(const std::string& email, const nlohmann::json& providers);
  // The mails the server "sent" to `email`, oldest first.
  nlohmann::json outbox(const std::string& email);
  // Makes the next `count` requests matching method and path answer `status` with `body`
  // (or wait `delayMs` first); see the server's control documentation for the fields.
  void addFault(const nlohmann::json& fault);
  void clearFaults();
  // Shifts the server's clock, e.g. past an access token's expiry.
  void setClockOffset(double seconds);
  void setPwnedCounts(const nlohmann::json& counts);
  // Every bearer token and refresh token this server has received since it started or was reset:
  // {"bearerTokens": [...], "refreshTokens": [...]}.
  nlohmann::json credentials();
  // Makes `answer` ("prelogin" or "token") report these key-derivation settings for `email`,
  // whatever they are: {"kdf", "kdfIterations", "kdfMemory", "kdfParallelism"}.
  void reportKdf(const std::string& email, const std::string& answer, const nlohmann::json& settings);

 private:
  nlohmann::json control(const std::string& method, const std::string& path, const nlohmann::json* body);

  TempDir data_;
  std::unique_ptr<ChildProcess> process_;
  CurlHttpClient http_;
  std::string baseUrl_;
};

}  // namespace zandrel::test
