/*
 * Runs the generate command as a real process and checks its output, error text and exit status.
 * Because the values are random, the tests compare their shape with a regular expression instead
 * of fixed text. The later tests cover wrong calls and the help text, which reach beyond the
 * generate command.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "cli_runner.h"

namespace zandrel::test {
namespace {

// The pattern has to fit the whole line, not a part of it. An empty list passes, so a test that
// needs output must also check the exit status or the number of lines.
bool allMatch(const std::vector<std::string>& lines, const std::string& pattern) {
  const std::regex shape(pattern);
  return std::all_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return std::regex_match(line, shape); });
}

TEST(GenerateCommandTest, PasswordFlagsReachTheGenerator) {
  const CommandResult defaults = runCli({"generate", "password", "--count", "20"});
  ASSERT_EQ(defaults.exitCode, 0) << defaults.err;
  const auto lines = outputLines(defaults);
  EXPECT_EQ(lines.size(), 20u);
  // The defaults give 14 letters and digits with no special characters.
  EXPECT_TRUE(allMatch(lines, "[A-Za-z0-9]{14}"));

  // Mixes "--name=value" with "--name value" and gives a switch both ways: the later --no-special
  // wins. Digits alone remain, and --avoid-ambiguous takes 0 and 1 out of them.
  const CommandResult digits = runCli({"generate", "password", "--length=6", "--no-uppercase", "--no-lowercase",
                                       "--count", "5", "--special", "--no-special", "--avoid-ambiguous"});
  ASSERT_EQ(digits.exitCode, 0) << digits.err;
  EXPECT_TRUE(allMatch(outputLines(digits), "[2-9]{6}"));

  const CommandResult special = runCli({"generate", "password", "--special", "--min-special", "9", "--no-numbers"});
  // The lookahead demands at least nine special characters somewhere in the line; the rest fixes
  // the length at 14 and rules out digits.
  EXPECT_TRUE(allMatch(outputLines(special), "(?=(?:.*[!@#$%^&*]){9})[A-Za-z!@#$%^&*]{14}"));
}

TEST(GenerateCommandTest, PassphraseAndUsernameFlags) {
  const CommandResult passphrase =
      runCli({"generate", "passphrase", "--words", "4", "--separator", "_", "--capitalize", "--include-number"});
  ASSERT_EQ(passphrase.exitCode, 0) << passphrase.err;
  // Three words each followed by "_" and a fourth make the four asked for. The digit is optional
  // after each word, so the test does not depend on which word carries the number.
  EXPECT_TRUE(allMatch(outputLines(passphrase), "([A-Z][a-z-]+[0-9]?_){3}[A-Z][a-z-]+[0-9]?"));

  const CommandResult subaddress =
      runCli({"generate", "username", "--type", "subaddress", "--email", "jo@example.org", "--json"});
  ASSERT_EQ(subaddress.exitCode, 0) << subaddress.err;
  const auto value = jsonLine(subaddress).at("value").get<std::string>();
  EXPECT_TRUE(std::regex_match(value, std::regex(R"(jo\+[a-z0-9]{8}@example\.org)"))) << value;

  const CommandResult word = runCli({"generate", "username", "--capitalize", "--include-number", "--count", "3"});
  EXPECT_TRUE(allMatch(outputLines(word), "[A-Z][a-z-]+[0-9]{4}"));
}

TEST(GenerateCommandTest, JsonGivesOneObjectPerValue) {
  // Here --json stands before the command, so the option has to work in that place too.
  const CommandResult result = runCli({"--json", "generate", "passphrase", "--count", "3"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto lines = outputLines(result);
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) {
    const auto object = nlohmann::json::parse(line);
    EXPECT_EQ(object.size(), 1u);
    EXPECT_TRUE(object.at("value").is_string());
  }
}

TEST(GenerateCommandTest, UsernameWithoutItsInputFails) {
  const CommandResult result = runCli({"generate", "username", "--type", "catchall"});
  // Status 1 marks a call that was understood but failed; the wrong calls in the next test give 2.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Enter the required fields\n");
}

TEST(GenerateCommandTest, WrongCallsExplainThemselves) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each message is searched for as a part of the error output, so some cases give only its
  // beginning.
  const Case cases[] = {
      {{"generate"}, "missing what to generate"},
      {{"generate", "pin"}, "generate makes a password, passphrase or username, not \"pin\""},
      {{"generate", "password", "--length"}, "--length needs a value"},
      {{"generate", "password", "--length", "ten"}, "--length takes a whole number from 0 to 4096, not \"ten\""},
      {{"generate", "password", "--count", "0"}, "--count takes a whole number from 1 to 10000"},
      {{"generate", "password", "--words", "3"}, "unknown option \"--words\""},
      {{"generate", "username", "--type", "email"}, "--type is word, subaddress or catchall"},
      {{"fly"}, "unknown command \"fly\""},
      {{}, "missing command"},
  };
  for (const Case& c : cases) {
    const CommandResult result = runCli(c.args);
    EXPECT_EQ(result.exitCode, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

TEST(GenerateCommandTest, HelpListsEveryCommand) {
  const CommandResult result = runCli({"--help"});
  ASSERT_EQ(result.exitCode, 0);
  for (const char* command : {"generate password", "generate passphrase", "generate username", "totp [KEY]", "strength",
                              "ssh-keygen", "ssh-fingerprint", "--json"}) {
    EXPECT_NE(result.out.find(command), std::string::npos) << command;
  }
  // Asking for help after a command prints the same general text and does not run the command.
  EXPECT_EQ(runCli({"totp", "--help"}).out, result.out);
}

}  // namespace
}  // namespace zandrel::test
