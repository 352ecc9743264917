/*
 * Checks the generator through its one public function, kind by kind. Since the output is random,
 * the tests match shapes with regular expressions, mostly over many draws, and compare exactly
 * only where the answer must be empty. The last test gathers the characters of many tags to show
 * that the whole alphabet is in use.
 */
#include "generators/username_generator.h"

#include <gtest/gtest.h>

#include <regex>

namespace zandrel {
namespace {

constexpr int kRounds = 200;

UsernameOptions optionsOf(UsernameType type) {
  UsernameOptions options;
  options.type = type;
  return options;
}

TEST(UsernameGeneratorTest, SubaddressPutsATagBeforeTheAt) {
  UsernameOptions options = optionsOf(UsernameType::Subaddress);
  options.email = "jo.doe@mail.example.org";
  const std::regex shape(R"(jo\.doe\+[a-z0-9]{8}@mail\.example\.org)");
  for (int i = 0; i < kRounds; ++i) {
    const std::string username = generateUsername(options);
    EXPECT_TRUE(std::regex_match(username, shape)) << username;
  }
  // With two '@' the tag goes before the first one, and the rest stays as it was.
  options.email = "a@b@c";
  EXPECT_TRUE(std::regex_match(generateUsername(options), std::regex(R"(a\+[a-z0-9]{8}@b@c)")));
}

TEST(UsernameGeneratorTest, SubaddressWithoutLocalPartIsEmpty) {
  for (const char* email : {"", "nobody", "@example.org"}) {
    UsernameOptions options = optionsOf(UsernameType::Subaddress);
    options.email = email;
    EXPECT_EQ(generateUsername(options), "") << email;
  }
}

TEST(UsernameGeneratorTest, CatchallUsesTheBareDomain) {
  UsernameOptions options = optionsOf(UsernameType::Catchall);
  // The third domain begins with a no-break space, so trimming that knew only ASCII white space
  // would fail here.
  for (const char* domain : {"example.org", "  @example.org \t", "\u00a0example.org\n"}) {
    options.domain = domain;
    EXPECT_TRUE(std::regex_match(generateUsername(options), std::regex(R"([a-z0-9]{8}@example\.org)"))) << domain;
  }
  // " @ " is trimmed to "@", and dropping that leaves no domain.
  for (const char* domain : {"", "   ", " @ "}) {
    options.domain = domain;
    EXPECT_EQ(generateUsername(options), "") << domain;
  }
}

TEST(UsernameGeneratorTest, RandomWordTakesCapitalAndFourDigits) {
  // No type is set, so this also pins that default options ask for a word, without capital or
  // number.
  UsernameOptions options;
  for (int i = 0; i < kRounds; ++i) {
    EXPECT_TRUE(std::regex_match(generateUsername(options), std::regex("[a-z][a-z-]{2,8}")));
  }
  options.capitalize = true;
  options.includeNumber = true;
  for (int i = 0; i < kRounds; ++i) {
    const std::string username = generateUsername(options);
    EXPECT_TRUE(std::regex_match(username, std::regex("[A-Z][a-z-]{2,8}[0-9]{4}"))) << username;
  }
}

TEST(UsernameGeneratorTest, RandomTagUsesEveryLetterAndDigit) {
  UsernameOptions options = optionsOf(UsernameType::Catchall);
  options.domain = "x";
  std::string seen;
  // 400 tags of 8 characters make 3200 draws, about 89 for each of the 36 characters, so one
  // missing by chance is practically ruled out.
  for (int i = 0; i < 400; ++i) {
    const std::string username = generateUsername(options);
    for (char c : username.substr(0, 8)) {
      if (seen.find(c) == std::string::npos) seen.push_back(c);
    }
  }
  EXPECT_EQ(seen.size(), 36u);
}

}  // namespace
}  // namespace zandrel
