/*
 * Runs the lookup against the development server, covering a listed password, an unlisted one, an
 * error status and a refused connection. The parser of range answers is tested separately on
 * literal text, without a server.
 */
#include "health/exposed_password.h"

#include <gtest/gtest.h>

#include "testsupport/devserver_fixture.h"

namespace zandrel {
namespace {

// SHA-1 of "password", upper case.
constexpr const char* kPasswordDigest = "5B471832015FA1C0345C6DCA049587F81D97175B";

class ExposedPasswordTest : public ::testing::Test {
 protected:
  // Declared before `check`, whose initializer uses it. The slash added there exercises the
  // constructor's trimming of the base URL.
  test::DevServer server;
  ExposedPasswordCheck check{server.http(), server.baseUrl() + "/"};
};

TEST_F(ExposedPasswordTest, CountsAFixtureDigestAndNothingForOthers) {
  server.setPwnedCounts({{kPasswordDigest, 9659365}});
  EXPECT_EQ(check.exposedCount("password"), 9659365u);
  // The answers are padded with random lines; a password outside the fixture still reads as unknown.
  EXPECT_EQ(check.exposedCount("a password nobody has ever used 7f3c"), 0u);
}

TEST_F(ExposedPasswordTest, AnErrorStatusIsReportedAsUnreachable) {
  // 5BAA6 is the start of the digest above, so the fault meets just this lookup.
  server.addFault({{"method", "GET"}, {"path", "/range/5BAA6"}, {"status", 503}, {"count", 1}});
  try {
    check.exposedCount("password");
    FAIL() << "expected a failure";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Could not reach Have I Been Pwned");
  }
}

TEST_F(ExposedPasswordTest, AnUnreachableServiceGivesTheClientsError) {
  // Counts on nothing listening at this local port: no status ever arrives, and the client's own
  // exception must come through unchanged.
  ExposedPasswordCheck nowhere{server.http(), "http://127.0.0.1:9"};
  EXPECT_THROW(nowhere.exposedCount("password"), HttpError);
}

TEST(RangeAnswerTest, MatchesTrimmedLinesOnly) {
  const std::string suffix = "1E4C9B93F3F0682250B6CF8331B7EE68FD8";
  struct Case {
    const char* answer;
    std::uint64_t count;
  };
  // The third answer holds the suffix without a colon and then one that is a character short;
  // neither may match.
  const Case cases[] = {
      {"0018A45C4D1DEF81644B54AB7F969B88D65:1\r\n1E4C9B93F3F0682250B6CF8331B7EE68FD8:42\r\n", 42},
      {"  1E4C9B93F3F0682250B6CF8331B7EE68FD8:7  ", 7},
      {"1E4C9B93F3F0682250B6CF8331B7EE68FD8\n1E4C9B93F3F0682250B6CF8331B7EE68FD:3\n", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(countInRangeAnswer(c.answer, suffix), c.count) << c.answer;
}

}  // namespace
}  // namespace zandrel
