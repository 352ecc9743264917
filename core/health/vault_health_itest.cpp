// The vault's exposed-password check against the bundled server's range fixture, through a
// client that records what went over the wire.
#include "health/vault_health.h"

#include <gtest/gtest.h>

#include "crypto/digest.h"
#include "crypto/encoding.h"
#include "health/health_test_vault.h"
#include "testsupport/devserver_fixture.h"
#include "testsupport/recording_http_client.h"

namespace zandrel {
namespace {

// The fixture lists this password and the next with counts; the third is left out and must read as
// 0.
constexpr const char* kBreached = "password";
constexpr const char* kAlsoBreached = "letmein-2019";
constexpr const char* kUnknown = "a password nobody has ever used 7f3c";

// Works out the digest separately from the lookup, so expected paths do not come from the code
// being tested.
std::string upperDigest(std::string_view password) {
  std::string hex = toHex(sha1(asBytes(password)));
  for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return hex;
}

// Sets up a server with two breached passwords and a vault of five logins. Four are candidates
// with three distinct passwords between them, which is where the counts in the tests come from.
// "hidden" shares its password with "fourth" but may not be seen, so it must never show up in the
// results.
class VaultHealthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.setPwnedCounts({{upperDigest(kBreached), 9659365}, {upperDigest(kAlsoBreached), 12}});
    health.vaultChanged(test::healthVault({
        {"first", kBreached},
        {"hidden", kAlsoBreached, {}, false},
        {"second", kUnknown},
        {"third", kBreached},
        {"fourth", kAlsoBreached},
    }));
  }

  // Runs a check that must finish and returns every progress step. It uses EXPECT because the
  // ASSERT forms cannot be used in a function that returns a value.
  std::vector<ExposedProgress> check() {
    std::vector<ExposedProgress> steps;
    EXPECT_TRUE(health.checkExposed([&](const ExposedProgress& step) { steps.push_back(step); }));
    return steps;
  }

  // Each of these members is built from the one before it, so the order of declaration matters.
  test::DevServer server;
  test::RecordingHttpClient http{server.http()};
  ExposedPasswordCheck lookup{http, server.baseUrl()};
  VaultHealth health{lookup};
};

TEST_F(VaultHealthTest, EachDistinctPasswordIsAskedOnceByItsDigestsPrefixAlone) {
  EXPECT_FALSE(health.exposedResults().has_value());
  const auto steps = check();

  // "third" has the password of "first" and gets its count without a request of its own.
  const ExposedResults expected = {{"first", 9659365}, {"third", 9659365}, {"fourth", 12}};
  EXPECT_EQ(health.exposedResults(), expected);
  // One step before the first lookup and one after each of the three: 0, 1, 2 and 3 of 3.
  ASSERT_EQ(steps.size(), 4u);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].checked, i);
    EXPECT_EQ(steps[i].total, 3u);
  }
  const auto requests = http.requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& request : requests) {
    EXPECT_EQ(request.method, "GET");
    const std::string_view path = test::pathOf(request.url);
    // The path is "/range/" and five characters, so the rest of the digest was not sent in it.
    EXPECT_EQ(path.size(), std::string_view("/range/").size() + 5) << path;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(request.body));
    EXPECT_TRUE(request.headers.empty());
  }
  // Lookups follow the vault's order, which makes the first request the one for "first".
  EXPECT_EQ(test::pathOf(requests[0].url), "/range/" + upperDigest(kBreached).substr(0, 5));
}

TEST_F(VaultHealthTest, AFailedCheckKeepsTheEarlierResults) {
  check();
  const auto earlier = health.exposedResults();
  // The fault hits the second distinct password, after the first lookup has already succeeded.
  // What was gathered up to then must be thrown away.
  server.addFault(
      {{"method", "GET"}, {"path", "/range/" + upperDigest(kUnknown).substr(0, 5)}, {"status", 503}, {"count", 1}});
  try {
    health.checkExposed([](const ExposedProgress&) {});
    FAIL() << "expected a failure";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Could not reach Have I Been Pwned");
  }
  EXPECT_EQ(health.exposedResults(), earlier);
}

TEST_F(VaultHealthTest, AStoppedCheckSendsNoMoreAndKeepsTheEarlierResults) {
  health.vaultChanged(test::healthVault({{"first", kBreached}}));
  check();
  // Replacing the vault leaves the exposed results alone, which is why "first" is still expected
  // below though this vault lacks it.
  health.vaultChanged(test::healthVault({{"second", kUnknown}, {"third", kAlsoBreached}}));
  // Drops the requests of the first check so that only the second one's are counted.
  http.clear();
  const bool finished = health.checkExposed([&](const ExposedProgress& step) {
    // The stop must come from inside the running check, because checkExposed clears the flag when
    // it starts. It is read before the next request, so just one is sent.
    if (step.checked == 1) health.stopExposedCheck();
  });
  EXPECT_FALSE(finished);
  EXPECT_EQ(http.requests().size(), 1u);
  EXPECT_EQ(health.exposedResults(), (ExposedResults{{"first", 9659365}}));
}

TEST_F(VaultHealthTest, ResultsForgottenDuringACheckStayForgotten) {
  const bool finished = health.checkExposed([&](const ExposedProgress& step) {
    // After step 3 of 3 no lookup is left for the stop flag to prevent. The results are dropped
    // only because the count of forgettings changed since the start. The call also shows that the
    // mutex is not held while progress is reported.
    if (step.checked == 3) health.forgetExposedResults();
  });
  EXPECT_FALSE(finished);
  EXPECT_FALSE(health.exposedResults().has_value());
}

TEST_F(VaultHealthTest, ACandidateSetWithoutBreachesGivesEmptyResults) {
  health.vaultChanged(test::healthVault({{"only", kUnknown}}));
  check();
  // An empty map, unlike no value, says that a check finished and found nothing.
  EXPECT_EQ(health.exposedResults(), ExposedResults{});
}

}  // namespace
}  // namespace zandrel
