/*
 * Checks the helpers that shape requests and read answers, without a server or a network. Most
 * tests run a table of inputs and print the failing one. Between them they fix the edge cases that
 * callers rely on: which error message wins, when a token counts as expiring, which identifiers
 * are refused and what a form body looks like byte for byte.
 */
#include <gtest/gtest.h>

#include "api/form_encoding.h"
#include "api/jwt.h"
#include "api/path_segment.h"
#include "api/response_body.h"
#include "api/server_url.h"
#include "crypto/encoding.h"

namespace zandrel {
namespace {

// Only the text between the two dots is decoded, so the first part can be constant and the
// signature a plain word.
std::string jwtWithPayload(const std::string& payloadJson) {
  return "eyJhbGciOiJub25lIn0." + toBase64Url(utf8Encode(payloadJson)) + ".signature";
}

TEST(NormalizeServerUrl, TrimsAndAddsAScheme) {
  // In the first row the outer spaces go first, which uncovers the slashes for trimming. An
  // existing scheme is recognized in either case and keeps its spelling.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  vault.example.com///  ", "https://vault.example.com"},
      {"http://localhost:8080/", "http://localhost:8080"},
      {"HTTPS://Vault.Example.com/", "HTTPS://Vault.Example.com"},
      {"https://example.com/base/", "https://example.com/base"},
      {"   ", ""},
      {"", ""},
  };
  for (const auto& [typed, normalized] : cases) EXPECT_EQ(normalizeServerUrl(typed), normalized) << typed;
}

TEST(ServerUrl, PlainHttpIsInsecureExceptOnThisMachine) {
  // The two evil.example names begin like local addresses but are ordinary hosts. The row with
  // "user@" checks that the user name is not taken for the host, and the bracketed rows that the
  // colons of IPv6 are not taken for a port.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"http://vault.example.org", true},
      {"HTTP://Vault.Example.org:8080/base", true},
      {"http://192.168.1.20", true},
      {"http://127.0.0.1.evil.example", true},
      {"http://localhost.evil.example", true},
      {"http://user@10.0.0.1:80", true},
      {"http://[2001:db8::1]:8080", true},
      {"https://vault.example.org", false},
      {"vault.example.org", false},  // becomes https://
      {"", false},
      {"http://localhost:8080", false},
      {"http://LOCALHOST", false},
      {"http://127.0.0.1:4000/", false},
      {"http://127.8.9.10", false},
      {"http://[::1]:8080", false},
  };
  for (const auto& [url, insecure] : cases) EXPECT_EQ(isInsecureServerAddress(url), insecure) << url;
}

TEST(ErrorMessageFrom, LooksInTheDocumentedOrder) {
  // In the second row the empty list under "a" is skipped and "b" decides. In the fifth, the empty
  // string under "a" ends the validation lookup and the top-level message is used. A message that
  // is present but empty still wins over the fallback.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"message":"plain","validationErrors":{"Email":["first"],"Name":["second"]}})", "first"},
      {R"({"ValidationErrors":{"a":[],"b":["from b"]}})", "from b"},
      {R"({"validationErrors":null,"errorModel":{"message":"model"},"message":"outer"})", "model"},
      {R"({"ErrorModel":{"Message":"Pascal model"},"Message":"outer"})", "Pascal model"},
      {R"({"validationErrors":{"a":[""]},"message":"after empty validation"})", "after empty validation"},
      {R"({"message":""})", ""},
      {R"({"Message":"pascal"})", "pascal"},
      {R"({"error":"invalid_grant","error_description":"invalid_username_or_password"})",
       "invalid_username_or_password"},
      {R"({"unrelated":1})", "fallback"},
      {R"(["not","an","object"])", "fallback"},
      {R"("plain text body")", "fallback"},
      {"null", "fallback"},
  };
  for (const auto& [body, message] : cases) EXPECT_EQ(errorMessageFrom(Json::parse(body), "fallback"), message) << body;
}

TEST(ReadResponseBody, GivesNothingJsonOrText) {
  // A default response has an empty body, which reads as null and not as an empty string.
  HttpResponse response;
  EXPECT_TRUE(readResponseBody(response).is_null());
  response.body = bytesOf(R"({"b":1,"a":2})");
  EXPECT_EQ(readResponseBody(response).dump(), R"({"b":1,"a":2})");  // server order kept
  response.body = bytesOf("<html>Bad gateway</html>");
  EXPECT_EQ(readResponseBody(response), Json("<html>Bad gateway</html>"));
}

TEST(DecodeJwtPayload, ReadsClaimsAndGivesAnEmptyObjectOtherwise) {
  EXPECT_EQ(decodeJwtPayload(jwtWithPayload(R"({"sub":"u1","email":"a@b.c"})"))["sub"], "u1");
  // In order: no text, no dot, a payload that is not base64url, valid JSON that is not an object,
  // and broken JSON.
  for (const std::string& bad :
       std::vector<std::string>{"", "no-dots", "a.!!!.c", "a." + toBase64Url(utf8Encode("[1,2]")) + ".c",
                                "a." + toBase64Url(utf8Encode("{broken")) + ".c"})
    EXPECT_EQ(decodeJwtPayload(bad), Json::object()) << bad;
}

TEST(AccessTokenNeedsRefresh, RenewsWithinFiveMinutesOfExpiry) {
  constexpr std::int64_t now = 1'700'000'000'000;
  // exp is in seconds: `now` is 1700000000 seconds, so four minutes ahead is 1700000240. That
  // leaves 240000 ms, under the margin of 300000, while six minutes leave 360000.
  const auto expiringIn = [](int seconds) {
    return jwtWithPayload(R"({"exp":)" + std::to_string(now / 1000 + seconds) + "}");
  };
  EXPECT_TRUE(accessTokenNeedsRefresh(expiringIn(4 * 60), now));
  EXPECT_FALSE(accessTokenNeedsRefresh(expiringIn(6 * 60), now));
  EXPECT_TRUE(accessTokenNeedsRefresh(expiringIn(-10), now));
  // A missing exp, one that is not a number and text that is no token all count as due for
  // renewal.
  EXPECT_TRUE(accessTokenNeedsRefresh(jwtWithPayload(R"({"sub":"no exp"})"), now));
  EXPECT_TRUE(accessTokenNeedsRefresh(jwtWithPayload(R"({"exp":"soon"})"), now));
  EXPECT_TRUE(accessTokenNeedsRefresh("not a token", now));
}

TEST(FormUrlEncode, EncodesLikeABrowserForm) {
  // A space becomes "+", so a real plus must become %2B. "é" is encoded as its two UTF-8 bytes,
  // and "~" is escaped although "*", "-", "." and "_" are not.
  const Bytes body = formUrlEncode(
      {{"scope", "api offline_access"}, {"username", "a+b@example.com"}, {"password", "x/y=z"}, {"name", "é*-._~"}});
  EXPECT_EQ(std::string(body.begin(), body.end()),
            "scope=api+offline_access&username=a%2Bb%40example.com&password=x%2Fy%3Dz&name=%C3%A9*-._%7E");
}

TEST(PathSegment, RefusesIdentifiersThatLeaveTheirSegment) {
  EXPECT_EQ(api::pathSegment("0f8c1a2e-3b4d-4e5f-8a9b-0c1d2e3f4a5b"), "0f8c1a2e-3b4d-4e5f-8a9b-0c1d2e3f4a5b");
  // "%2e%2e" is the escaped form of "..", and the percent sign is enough to refuse it.
  for (const char* bad : {"", ".", "..", "a/b", "a?b", "a#b", "%2e%2e", "a b"})
    EXPECT_THROW(api::pathSegment(bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace zandrel
