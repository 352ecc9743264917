#include "generators/password_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace zandrel {
namespace {

constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kSpecial = "!@#$%^&*";
constexpr int kRounds = 300;

std::size_t countOf(std::string_view text, std::string_view set) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [&](char c) { return set.find(c) != std::string_view::npos; }));
}

TEST(PasswordGeneratorTest, DefaultsGiveFourteenLettersAndDigitsWithEachRequiredClass) {
  for (int i = 0; i < kRounds; ++i) {
    const SecureString password = generatePassword({});
    ASSERT_EQ(password.size(), 14u);
    EXPECT_GE(countOf(password, kUpper), 1u);
    EXPECT_GE(countOf(password, kLower), 1u);
    EXPECT_GE(countOf(password, kDigits), 1u);
    EXPECT_EQ(countOf(password, kSpecial), 0u);
    EXPECT_EQ(countOf(password, kUpper) + countOf(password, kLower) + countOf(password, kDigits), 14u);
  }
}

TEST(PasswordGeneratorTest, AllClassesOffGivesLowerCaseOnly) {
  PasswordOptions options;
  options.uppercase = options.lowercase = options.numbers = options.special = false;
  for (int i = 0; i < kRounds; ++i) {
    const SecureString password = generatePassword(options);
    ASSERT_EQ(password.size(), 14u);
    EXPECT_EQ(countOf(password, kLower), 14u) << password;
  }
}

TEST(PasswordGeneratorTest, LengthGrowsToHoldEveryMinimumAndNeverFallsBelowFive) {
  PasswordOptions all;
  all.special = true;
  all.length = 5;
  all.minNumbers = 3;
  all.minSpecial = 3;
  for (int i = 0; i < kRounds; ++i) {
    const SecureString password = generatePassword(all);
    ASSERT_EQ(password.size(), 8u);
    EXPECT_EQ(countOf(password, kDigits), 3u);
    EXPECT_EQ(countOf(password, kSpecial), 3u);
    EXPECT_EQ(countOf(password, kUpper), 1u);
    EXPECT_EQ(countOf(password, kLower), 1u);
  }

  PasswordOptions tiny;
  tiny.length = 3;
  EXPECT_EQ(generatePassword(tiny).size(), 5u);
  tiny.length = -20;
  tiny.minNumbers = -4;
  EXPECT_EQ(generatePassword(tiny).size(), 5u);
}

TEST(PasswordGeneratorTest, MinimumOfADisabledClassIsIgnored) {
  PasswordOptions options;
  options.numbers = false;
  options.minNumbers = 9;
  options.special = false;
  options.minSpecial = 9;
  for (int i = 0; i < kRounds; ++i) {
    const SecureString password = generatePassword(options);
    ASSERT_EQ(password.size(), 14u);
    EXPECT_EQ(countOf(password, kDigits), 0u);
    EXPECT_EQ(countOf(password, kSpecial), 0u);
  }
}

TEST(PasswordGeneratorTest, AvoidAmbiguousLeavesOutLookAlikes) {
  PasswordOptions options;
  options.special = true;
  options.avoidAmbiguous = true;
  options.length = 64;
  for (int i = 0; i < kRounds; ++i) {
    const SecureString password = generatePassword(options);
    EXPECT_EQ(countOf(password, "IOl01"), 0u) << password;
  }
}

TEST(PasswordGeneratorTest, EveryCharacterOfTheEnabledSetsAppears) {
  PasswordOptions options;
  options.special = true;
  options.length = 128;
  std::string seen;
  for (int i = 0; i < 50; ++i) {
    for (char c : generatePassword(options)) {
      if (seen.find(c) == std::string::npos) seen.push_back(c);
    }
  }
  EXPECT_EQ(seen.size(), kUpper.size() + kLower.size() + kDigits.size() + kSpecial.size());
}

TEST(PasswordGeneratorTest, AbsurdLengthsFromEditedSettingsStayBounded) {
  PasswordOptions options;
  options.length = 2'000'000'000;
  options.minNumbers = 2'000'000'000;
  const SecureString password = generatePassword(options);
  EXPECT_GE(password.size(), 4096u);
  EXPECT_LE(password.size(), 8192u);
}

}  // namespace
}  // namespace zandrel
