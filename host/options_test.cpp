/*
 * Checks parseOptions through a helper that takes a list of arguments. The tests cover accepted
 * flags, defaults and the exact error texts. Where a test calls std::get directly, the wrong
 * alternative throws and so fails that test.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <vector>

namespace zandrel::host {
namespace {

// The parameter keeps the array alive while parseOptions reads it as a span; the result holds its
// own copies of the values.
std::variant<HostOptions, OptionsError> parse(std::vector<const char*> args) { return parseOptions(args); }

TEST(ParseOptions, ReadsEveryFlagInBothForms) {
  // Only --data-dir uses the '=' form here; the other value flags take the next argument.
  const auto parsed = parse({"--server", "http://127.0.0.1:8080", "--data-dir=/tmp/z", "--pwned-url",
                             "http://127.0.0.1:9", "--ca-file", "/etc/ca.pem", "--lock"});
  const auto& options = std::get<HostOptions>(parsed);
  // An unset optional is unequal to any value, so these comparisons also prove that the flag was
  // stored.
  EXPECT_EQ(options.serverUrl, "http://127.0.0.1:8080");
  EXPECT_EQ(options.dataDir, std::filesystem::path("/tmp/z"));
  EXPECT_EQ(options.pwnedUrl, "http://127.0.0.1:9");
  EXPECT_EQ(options.caFile, std::filesystem::path("/etc/ca.pem"));
  EXPECT_TRUE(options.lock);
  EXPECT_FALSE(options.help);
}

// Only a build made for the tests lets WebDriver drive the window.
TEST(ParseOptions, AutomationOnlyInTestBuilds) {
  const auto parsed = parse({"--automation"});
#ifdef ZANDREL_AUTOMATION
  EXPECT_TRUE(std::get<HostOptions>(parsed).automation);
#else
  EXPECT_EQ(std::get<OptionsError>(parsed).message, "unknown argument: --automation");
#endif
}

TEST(ParseOptions, NoArgumentsMeansDefaults) {
  const auto parsed = parse({});
  const auto& options = std::get<HostOptions>(parsed);
  EXPECT_FALSE(options.serverUrl);
  EXPECT_FALSE(options.dataDir);
  EXPECT_FALSE(options.automation);
  EXPECT_FALSE(options.lock);
  EXPECT_FALSE(options.caFile);
}

TEST(ParseOptions, RefusesUnknownFlagsAndMissingValues) {
  struct Case {
    std::vector<const char*> args;
    std::string message;
  };
  // "--servers=x" begins with a known name but has an 's' where the '=' belongs, while
  // "--data-dir=" has the '=' and nothing after it.
  const Case cases[] = {
      {{"--verbose"}, "unknown argument: --verbose"},     {{"extra"}, "unknown argument: extra"},
      {{"--server"}, "--server needs a value"},           {{"--data-dir="}, "--data-dir needs a value"},
      {{"--servers=x"}, "unknown argument: --servers=x"}, {{"--ca-file"}, "--ca-file needs a value"},
      {{"--lock=yes"}, "unknown argument: --lock=yes"},
  };
  for (const Case& c : cases) {
    const auto parsed = parse(c.args);
    // ASSERT ends the test here, before the std::get below could throw, and names the failing
    // case.
    ASSERT_TRUE(std::holds_alternative<OptionsError>(parsed)) << c.message;
    EXPECT_EQ(std::get<OptionsError>(parsed).message, c.message);
  }
}

}  // namespace
}  // namespace zandrel::host
