// The transport against the real devserver: token renewal, the retry after a 401, failures and
// the exact shape of the password grant.
#include <functional>
#include <thread>

#include "api/api_itest_harness.h"
#include "api/form_encoding.h"
#include "api/sync.h"
#include "api/wire_constants.h"
#include "crypto/encoding.h"

namespace zandrel {
namespace {

using test::ApiHarness;
using namespace std::chrono_literals;

// In seconds. The devserver issues tokens with this lifetime and the tests move the clock by the
// same amount, so both agree on when a token runs out.
constexpr int TOKEN_LIFETIME = 3600;
const std::string EMAIL = "transport@example.test";
const std::string PASSWORD = "correct horse battery staple";

// Each test starts registered and logged in. The request log is cleared last, so the counts in a
// test cover only what that test sends, not the fixture's own login.
class Transport : public ::testing::Test {
 protected:
  Transport() : h(test::DevServerOptions{TOKEN_LIFETIME}) {
    h.registerUser(EMAIL, PASSWORD);
    h.login(EMAIL, PASSWORD);
    h.http.clear();
  }
  std::size_t syncRequests() const { return h.http.matching("GET", "/api/sync").size(); }

  ApiHarness h;
};

TEST_F(Transport, RenewsATokenThatExpiresWithinFiveMinutes) {
  const auto before = h.tokens()->refreshToken;
  // 3600 s less 360 s leaves six minutes on the token, just outside the five-minute margin, so the
  // sync must go out with the token as it is.
  h.clock.advance(std::chrono::seconds(TOKEN_LIFETIME) - 6min);
  api::fetchSync(h.client);
  EXPECT_EQ(h.refreshRequests(), 0u);

  h.clock.advance(2min);  // now 4 minutes before expiry
  api::fetchSync(h.client);
  EXPECT_EQ(h.refreshRequests(), 1u);
  EXPECT_NE(h.tokens()->refreshToken, before);  // refresh tokens work once; each answer brings the next
  EXPECT_EQ(h.tokenWrites, 1);
  // The call after the renewal carried the new token.
  EXPECT_EQ(test::headerOf(h.http.matching("GET", "/api/sync").back(), "Authorization"),
            "Bearer " + std::string(h.tokens()->accessToken));
}

TEST_F(Transport, ConcurrentCallsShareOneRenewal) {
  // The renewal is held back so that every caller arrives while it is still in flight; a caller
  // starting after it ended would rightly renew again, since this clock is ahead of the server's.
  h.server.addFault({{"method", "POST"}, {"path", "/identity/connect/token"}, {"delayMs", 1500}});
  // The token is fully expired for all four callers, so none of them can send its sync before a
  // renewal has ended.
  h.clock.advance(std::chrono::seconds(TOKEN_LIFETIME));
  std::vector<std::thread> callers;
  // Atomic because the four threads raise it at the same time.
  std::atomic<int> succeeded{0};
  for (int i = 0; i < 4; ++i) {
    callers.emplace_back([&] {
      api::fetchSync(h.client);
      ++succeeded;
    });
  }
  // The threads use the counter and the fixture by reference, so they must have ended before the
  // counts are read.
  for (auto& caller : callers) caller.join();
  EXPECT_EQ(succeeded, 4);
  EXPECT_EQ(h.refreshRequests(), 1u);
}

TEST_F(Transport, Retries401OnceAfterRenewing) {
  // The clock stays put, so the client still takes its token for valid and only the 401 can set
  // off the renewal. With a count of 1 the repeated request gets the real answer.
  h.server.addFault({{"method", "GET"}, {"path", "/api/sync"}, {"status", 401}, {"count", 1}});
  EXPECT_NO_THROW(api::fetchSync(h.client));
  EXPECT_EQ(h.refreshRequests(), 1u);
  EXPECT_EQ(syncRequests(), 2u);
}

TEST_F(Transport, ASecond401IsFinal) {
  // A count of 2 refuses both the first request and its repeat. A third attempt would succeed, and
  // the test would then miss the expected error.
  h.server.addFault({{"method", "GET"}, {"path", "/api/sync"}, {"status", 401}, {"count", 2}});
  try {
    api::fetchSync(h.client);
    FAIL() << "expected an ApiError";
  } catch (const ApiError& error) {
    EXPECT_EQ(error.status(), 401);
    EXPECT_STREQ(error.what(), "Request failed (401)");
  }
  EXPECT_EQ(h.refreshRequests(), 1u);
  EXPECT_EQ(syncRequests(), 2u);
  // The renewal itself succeeded, so a sync that is still refused does not count as a lost
  // session.
  EXPECT_EQ(h.authFailures, 0);
}

TEST_F(Transport, ARefusedRenewalLogsOutWhateverTheStatus) {
  for (const int status : {400, 500}) {
    SCOPED_TRACE(status);
    // The renewal has to use this fault up, because the login at the end of the pass posts to the
    // same path.
    h.server.addFault({{"method", "POST"}, {"path", "/identity/connect/token"}, {"status", status}});
    // Needed in each pass, since the login that ended the previous one brought a fresh token.
    h.clock.advance(std::chrono::seconds(TOKEN_LIFETIME));
    try {
      api::fetchSync(h.client);
      FAIL() << "expected an ApiError";
    } catch (const ApiError& error) {
      // The status is the one the token endpoint gave, while the message is the same for both.
      EXPECT_EQ(error.status(), status);
      EXPECT_STREQ(error.what(), "Session expired");
    }
    EXPECT_FALSE(h.tokens());
    // Without new tokens the second pass would stop at "Not logged in" and never try a renewal.
    h.login(EMAIL, PASSWORD);
  }
  EXPECT_EQ(h.authFailures, 2);
  // The renewal comes before the request that needs it, so a refused renewal means the sync is
  // never sent.
  EXPECT_EQ(syncRequests(), 0u);
}

TEST_F(Transport, ARefreshTokenTheServerNoLongerKnowsEndsTheSession) {
  // A copy with only the refresh token replaced. The access token stays good until the clock
  // moves, which then forces the client to use the bad one.
  auto tokens = *h.tokens();
  tokens.refreshToken = "not-a-refresh-token";
  h.signIn(tokens);
  h.clock.advance(std::chrono::seconds(TOKEN_LIFETIME));
  EXPECT_THROW(api::fetchSync(h.client), ApiError);
  EXPECT_EQ(h.authFailures, 1);
}

TEST_F(Transport, WithoutTokensNothingIsSent) {
  h.signOut();
  try {
    api::fetchSync(h.client);
    FAIL() << "expected an ApiError";
  } catch (const ApiError& error) {
    EXPECT_EQ(error.status(), 401);
    EXPECT_STREQ(error.what(), "Not logged in");
  }
  // The 401 above is the client's own: no request was made that a server could have refused.
  EXPECT_TRUE(h.http.requests().empty());
}

TEST_F(Transport, ErrorMessagesComeFromTheBodyOrTheStatus) {
  // This body is not JSON and holds no message, so the text is built from the status, and the body
  // is kept as a JSON string.
  h.server.addFault({{"method", "GET"}, {"path", "/api/sync"}, {"status", 502}, {"body", "<html>Bad gateway</html>"}});
  try {
    api::fetchSync(h.client);
    FAIL() << "expected an ApiError";
  } catch (const ApiError& error) {
    EXPECT_STREQ(error.what(), "Request failed (502)");
    EXPECT_EQ(error.body(), Json("<html>Bad gateway</html>"));
  }
  try {
    // No fault here: the server's own 404 carries a message, which takes the place of "Request
    // failed (404)".
    h.client.request("GET", "/api/ciphers/00000000-0000-0000-0000-000000000000");
    FAIL() << "expected an ApiError";
  } catch (const ApiError& error) {
    EXPECT_EQ(error.status(), 404);
    EXPECT_STREQ(error.what(), "Resource not found.");
  }
}

TEST_F(Transport, AnswersNestedTooDeeplyAreRefusedWithAMessage) {
  // Some 600 KB of brackets: small enough for any limit on size, far too deep to read.
  const std::string deep = std::string(300000, '[') + std::string(300000, ']');
  // Three different ways into the client, each of which has to turn the unreadable answer into the
  // same error.
  const std::vector<std::pair<std::string, std::function<void()>>> calls = {
      {"/identity/accounts/prelogin", [&] { h.client.prelogin(EMAIL); }},
      {"/identity/connect/token", [&] { h.client.requestPasswordToken(EMAIL, "hash", std::nullopt); }},
      {"/api/accounts/profile", [&] { h.client.request("GET", "/api/accounts/profile"); }},
  };
  for (const auto& [path, call] : calls) {
    // Both a success and a failure, because the body is read in either case: to get the result, or
    // to find the error message.
    for (const int status : {200, 400}) {
      h.server.addFault({{"method", "*"}, {"path", path}, {"status", status}, {"body", deep}});
      try {
        call();
        // Unlike FAIL, this does not return from the test, so the remaining combinations still
        // run.
        ADD_FAILURE() << "expected an ApiError for " << path;
      } catch (const ApiError& error) {
        EXPECT_STREQ(error.what(), "The server's answer is nested too deeply to be read") << path;
        EXPECT_EQ(error.status(), status);
      }
    }
  }
}

TEST_F(Transport, AnUnreachableServerGivesAPlainMessage) {
  h.client.setServerUrl("http://127.0.0.1:1");
  try {
    h.client.prelogin(EMAIL);
    FAIL() << "expected an HttpError";
  } catch (const HttpError& error) {
    // An HttpError and not an ApiError: there was no answer, so there is no status to report.
    EXPECT_EQ(error.kind(), HttpError::Kind::Connect);
    EXPECT_STREQ(error.what(), "Could not connect to the server");
  }
}

TEST_F(Transport, PasswordGrantHasTheExactWireShape) {
  // Its base64 form ends in padding, which the header must not carry.
  const std::string email = "ab@example.com";
  // The address has 14 bytes: four groups of three and two left over, which gives one "=" at the
  // end.
  ASSERT_TRUE(toBase64(utf8Encode(email)).ends_with("="));
  h.registerUser(email, PASSWORD);
  // Drops whatever registering sent, so that the login's grant is the only one found below.
  h.http.clear();
  h.login(email, PASSWORD);

  const auto grants = h.http.matching("POST", "/identity/connect/token");
  // An assertion that stops the test, since front() on an empty list is undefined.
  ASSERT_EQ(grants.size(), 1u);
  const HttpRequest& grant = grants.front();
  const DeviceInfo& device = h.client.deviceInfo();
  // Encoded separately because the hash is Base64 text, whose "+", "/" and "=" must be escaped in
  // a form body.
  const Bytes encodedHash =
      formUrlEncode({{"password", prepareLogin(email, PASSWORD, test::kCheapServerKdf).serverHash}});
  // Compared as one string, so the order of the fields counts as well as their escaping: "@"
  // becomes %40 and the space in the scope becomes "+".
  EXPECT_EQ(test::bodyTextOf(grant),
            "grant_type=password&username=ab%40example.com&" + std::string(encodedHash.begin(), encodedHash.end()) +
                "&scope=api+offline_access&client_id=desktop&deviceType=8&deviceIdentifier=" + device.identifier +
                "&deviceName=linux");
  EXPECT_EQ(test::headerOf(grant, "Auth-Email"), toBase64Url(utf8Encode(email)));
  EXPECT_EQ(test::headerOf(grant, "Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
  EXPECT_EQ(test::headerOf(grant, "Accept"), "application/json");
  EXPECT_EQ(test::headerOf(grant, wire::clientNameHeader()), "desktop");
  EXPECT_EQ(test::headerOf(grant, wire::clientVersionHeader()), "2025.9.0");
  EXPECT_EQ(test::headerOf(grant, "Device-Type"), "8");
  // The fixture's login left a token behind, yet a password grant must not carry it.
  EXPECT_FALSE(test::headerOf(grant, "Authorization"));
}

TEST_F(Transport, PreloginReadsCamelAndPascalCase) {
  EXPECT_EQ(h.client.prelogin(EMAIL).kdf, test::kCheapServerKdf);
  // The same fields in Pascal case. The values equal the Argon2id defaults, so a field that was
  // not recognised could also pass unnoticed only if its default were used.
  h.server.addFault({{"method", "POST"},
                     {"path", "/identity/accounts/prelogin"},
                     {"status", 200},
                     {"body", {{"Kdf", 1}, {"KdfIterations", 3}, {"KdfMemory", 64}, {"KdfParallelism", 4}}}});
  EXPECT_EQ(h.client.prelogin(EMAIL).kdf, defaultArgon2idConfig());
  // An answer that names no KDF at all falls back to the general default, not to the Argon2id one.
  h.server.addFault(
      {{"method", "POST"}, {"path", "/identity/accounts/prelogin"}, {"status", 200}, {"body", Json::object()}});
  EXPECT_EQ(h.client.prelogin(EMAIL).kdf, defaultKdfConfig());
}

TEST_F(Transport, TheDeviceIdentifierIsKeptForGood) {
  const std::string identifier = h.client.deviceInfo().identifier;
  EXPECT_EQ(h.storage.get("qv.deviceId"), identifier);
  // A second client over the same storage stands for the next start of the program. It must read
  // the stored identifier instead of making a new one.
  ApiClient nextRun(h.http, h.storage, h.secrets, h.clock);
  EXPECT_EQ(nextRun.deviceInfo().identifier, identifier);
}

}  // namespace
}  // namespace zandrel
