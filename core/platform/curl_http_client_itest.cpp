// The libcurl client against the bundled server on loopback.
#include <gtest/gtest.h>

#include "platform/curl_http_client.h"
#include "testsupport/devserver_fixture.h"

namespace zandrel {
namespace {

using namespace std::chrono_literals;

// Runs one request that succeeds and one the server rejects, and expects both to come back as
// ordinary responses.
TEST(CurlHttpClient, SendsAndReadsAnswers) {
  test::DevServer server;
  CurlHttpClient http;
  const HttpResponse config =
      http.send({"GET", server.baseUrl() + "/api/config", {{"Accept", "application/json"}}, {}});
  EXPECT_EQ(config.status, 200);
  EXPECT_EQ(config.url, server.baseUrl() + "/api/config");
  // The value_or turns a missing header into a failed expectation, and find lets the type be
  // followed by parameters such as a charset.
  EXPECT_NE(config.header("content-type").value_or("").find("application/json"), std::string::npos);
  EXPECT_FALSE(config.body.empty());

  // The body is not valid JSON, so the server answers 400. If send threw for such a status, the
  // test would end here.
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
  // The 3000 ms delay outlasts both the 2000 ms and the 500 ms given to the client below, so the
  // second case has to end as a timeout and not as a late answer.
  server.addFault({{"method", "GET"}, {"path", "/api/config"}, {"delayMs", 3000}});
  // The first case relies on nothing listening on port 1 of loopback; the third fails on its
  // scheme.
  const std::vector<Case> cases = {
      {"http://127.0.0.1:1/api/config", HttpError::Kind::Connect, "Could not connect to the server"},
      {server.baseUrl() + "/api/config", HttpError::Kind::Timeout, "The server did not answer in time"},
      {"ftp://127.0.0.1/file", HttpError::Kind::InvalidRequest, "The server address is not valid"},
  };
  CurlHttpClient impatient(CurlTimeouts{2000ms, 60s, 500ms});
  for (const auto& c : cases) {
    try {
      impatient.send({"GET", c.url, {}, {}});
      // Reached only when send returns. Without it, a case that throws nothing would pass
      // unnoticed.
      ADD_FAILURE() << "expected an HttpError for " << c.url;
    } catch (const HttpError& error) {
      EXPECT_EQ(error.kind(), c.kind) << c.url;
      EXPECT_EQ(error.what(), c.message) << c.url;
    }
  }
}

// The same server under a name of a different origin: a redirect there would reach it, so a
// refusal shows the rule and not a failure to connect.
std::string otherOrigin(const std::string& baseUrl) { return "http://localhost" + baseUrl.substr(baseUrl.rfind(':')); }

TEST(CurlHttpClient, FollowsRedirectsOnlyWithinTheOrigin) {
  test::DevServer server;
  CurlHttpClient http;
  const std::string prelogin = "/identity/accounts/prelogin";
  const Bytes preloginBody = bytesOf(R"({"email":"someone@example.test"})");
  struct Case {
    std::string method;
    int status;
    std::string location;
    int expectedStatus;  // 0: refused
  };
  const std::vector<Case> cases = {
      {"GET", 302, "/api/config", 200},
      {"POST", 307, prelogin, 200},       // the body goes along to the same server
      {"POST", 303, "/api/config", 200},  // and a 303 makes a bodiless GET of it
      {"GET", 302, otherOrigin(server.baseUrl()) + "/api/config", 0},
      {"POST", 308, otherOrigin(server.baseUrl()) + prelogin, 0},
      {"GET", 301, "https://127.0.0.1:1/api/config", 0},
  };
  for (const auto& c : cases) {
    // The redirecting paths differ from the targets, so the fault matches the first request and
    // not the one that follows it.
    const std::string from = c.method == "GET" ? "/api/version-moved" : "/identity/accounts/prelogin-moved";
    server.addFault(
        {{"method", c.method}, {"path", from}, {"status", c.status}, {"headers", {{"Location", c.location}}}});
    HttpRequest request{c.method, server.baseUrl() + from, {{"Content-Type", "application/json"}}, {}};
    if (c.method == "POST") request.body = preloginBody;
    try {
      const HttpResponse response = http.send(request);
      // In a refused case any response fails here, because its status is compared with 0.
      EXPECT_EQ(response.status, c.expectedStatus) << c.status << " " << c.location;
      // A followed case gives a relative Location, so only the end of the final URL can be
      // compared with it.
      EXPECT_TRUE(response.url.ends_with(c.location)) << response.url;
    } catch (const HttpError& error) {
      EXPECT_EQ(c.expectedStatus, 0) << c.status << " " << c.location << ": " << error.what();
      // The kind matters: a Connect error would mean the client had tried the new address instead
      // of refusing it.
      EXPECT_EQ(error.kind(), HttpError::Kind::Redirect);
      EXPECT_STREQ(error.what(), "The server redirected the request to another address, which is not followed");
    }
    // Cases share their method and path, so a fault left behind could answer the next one.
    server.clearFaults();
  }
}

TEST(CurlHttpClient, RefusesAnswersOverTheRequestsLimit) {
  test::DevServer server;
  CurlHttpClient http;
  const std::string url = server.baseUrl() + "/api/config";
  struct Case {
    std::string label;
    nlohmann::json fault;
  };
  // The first answer is 4096 bytes against a limit of 1024. The second carries a single byte but
  // announces 999999999, so its header alone has to be enough for the refusal.
  const std::vector<Case> cases = {
      {"streamed past the limit", {{"body", "x"}, {"repeat", 4096}}},
      {"announced past the limit", {{"body", "x"}, {"headers", {{"Content-Length", "999999999"}}}}},
  };
  // Taken by value because the fault is completed in place and the table is const.
  for (auto c : cases) {
    c.fault.update({{"method", "GET"}, {"path", "/api/config"}, {"status", 200}});
    server.addFault(c.fault);
    try {
      http.send({"GET", url, {}, {}, 1024});
      ADD_FAILURE() << "expected an HttpError: " << c.label;
    } catch (const HttpError& error) {
      EXPECT_EQ(error.kind(), HttpError::Kind::TooLarge) << c.label;
      EXPECT_STREQ(error.what(), "The server's answer is too large") << c.label;
    }
  }
  EXPECT_EQ(http.send({"GET", url, {}, {}, 1024}).status, 200);  // an answer within the limit
}

// A CR LF inside a value would end that header and begin another, here Injected: yes. A space
// would likewise break up a header name or the method in the request line.
TEST(CurlHttpClient, RefusesHeadersThatWouldSplitTheRequest) {
  CurlHttpClient http;
  EXPECT_THROW(http.send({"GET", "http://127.0.0.1:1/", {{"X-Test", "a\r\nInjected: yes"}}, {}}), HttpError);
  EXPECT_THROW(http.send({"GET", "http://127.0.0.1:1/", {{"Bad Name", "v"}}, {}}), HttpError);
  EXPECT_THROW(http.send({"GE T", "http://127.0.0.1:1/", {}, {}}), HttpError);
}

}  // namespace
}  // namespace zandrel
