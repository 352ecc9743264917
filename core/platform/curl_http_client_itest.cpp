// The libcurl client against the bundled server on loopback.
#include <gtest/gtest.h>

#include "platform/curl_http_client.h"
#include "testsupport/devserver_fixture.h"

namespace zandrel {
namespace {

using namespace std::chrono_literals;

TEST(CurlHttpClient, SendsAndReadsAnswers) {
  test::DevServer server;
  CurlHttpClient http;
  const HttpResponse config =
      http.send({"GET", server.baseUrl() + "/api/config", {{"Accept", "application/json"}}, {}});
  EXPECT_EQ(config.status, 200);
  EXPECT_EQ(config.url, server.baseUrl() + "/api/config");
  EXPECT_NE(config.header("content-type").value_or("").find("application/json"), std::string::npos);
  EXPECT_FALSE(config.body.empty());

  const HttpResponse refused = http.send({"POST",
                                          server.baseUrl() + "/identity/accounts/prelogin",
                                          {{"Content-Type", "application/json"}},
                                          bytesOf("{not json")});
  EXPECT_EQ(refused.status, 400);
}

TEST(CurlHttpClient, FailuresToReachTheServerSayWhatHappened) {
  test::DevServer server;
  struct Case {
    std::string url;
    HttpError::Kind kind;
    std::string message;
  };
  server.addFault({{"method", "GET"}, {"path", "/api/config"}, {"delayMs", 3000}});
  const std::vector<Case> cases = {
      {"http://127.0.0.1:1/api/config", HttpError::Kind::Connect, "Could not connect to the server"},
      {server.baseUrl() + "/api/config", HttpError::Kind::Timeout, "The server did not answer in time"},
      {"ftp://127.0.0.1/file", HttpError::Kind::InvalidRequest, "The server address is not valid"},
  };
  CurlHttpClient impatient(CurlTimeouts{2000ms, 60s, 500ms});
  for (const auto& c : cases) {
    try {
      impatient.send({"GET", c.url, {}, {}});
      ADD_FAILURE() << "expected an HttpError for " << c.url;
    } catch (const HttpError& error) {
      EXPECT_EQ(error.kind(), c.kind) << c.url;
      EXPECT_EQ(error.what(), c.message) << c.url;
    }
  }
}

TEST(CurlHttpClient, RefusesHeadersThatWouldSplitTheRequest) {
  CurlHttpClient http;
  EXPECT_THROW(http.send({"GET", "http://127.0.0.1:1/", {{"X-Test", "a\r\nInjected: yes"}}, {}}), HttpError);
  EXPECT_THROW(http.send({"GET", "http://127.0.0.1:1/", {{"Bad Name", "v"}}, {}}), HttpError);
  EXPECT_THROW(http.send({"GE T", "http://127.0.0.1:1/", {}, {}}), HttpError);
}

}  // namespace
}  // namespace zandrel
