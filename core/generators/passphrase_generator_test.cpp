#include "generators/passphrase_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "generators/eff_word_list.h"

namespace zandrel {
namespace {

constexpr int kRounds = 200;

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back().push_back(c);
    }
  }
  return parts;
}

bool isListWord(std::string_view word) {
  return std::find(kEffLargeWordList.begin(), kEffLargeWordList.end(), word) != kEffLargeWordList.end();
}

TEST(PassphraseGeneratorTest, WordListIsTheLongListInPublishedOrder) {
  EXPECT_EQ(kEffLargeWordList.front(), "abacus");
  EXPECT_EQ(kEffLargeWordList.back(), "zoom");
  EXPECT_EQ(std::set<std::string_view>(kEffLargeWordList.begin(), kEffLargeWordList.end()).size(), 7776u);
}

TEST(PassphraseGeneratorTest, DefaultsGiveSixListWordsJoinedByHyphens) {
  // Four list words contain a hyphen themselves, so use a separator that no word contains.
  PassphraseOptions options;
  options.wordSeparator = "|";
  for (int i = 0; i < kRounds; ++i) {
    const auto words = split(generatePassphrase(options), '|');
    ASSERT_EQ(words.size(), 6u);
    for (const auto& word : words) EXPECT_TRUE(isListWord(word)) << word;
  }
  const SecureString defaults = generatePassphrase({});
  EXPECT_GE(std::count(defaults.begin(), defaults.end(), '-'), 5);
}

TEST(PassphraseGeneratorTest, WordCountIsClampedToThreeToTwenty) {
  for (const auto& [asked, expected] :
       std::vector<std::pair<int, std::size_t>>{{2, 3}, {-1, 3}, {3, 3}, {20, 20}, {25, 20}}) {
    PassphraseOptions options;
    options.numWords = asked;
    options.wordSeparator = " ";
    EXPECT_EQ(split(generatePassphrase(options), ' ').size(), expected) << asked;
  }
}

TEST(PassphraseGeneratorTest, EmptySeparatorJoinsWordsDirectly) {
  PassphraseOptions options;
  options.wordSeparator = "";
  options.numWords = 3;
  options.capitalize = true;
  const SecureString passphrase = generatePassphrase(options);
  EXPECT_EQ(passphrase.find(' '), std::string::npos);
  EXPECT_EQ(std::count_if(passphrase.begin(), passphrase.end(), [](char c) { return c >= 'A' && c <= 'Z'; }), 3);
}

TEST(PassphraseGeneratorTest, CapitalizeAndIncludeNumberShapeTheWords) {
  PassphraseOptions options;
  options.wordSeparator = "|";
  options.capitalize = true;
  options.includeNumber = true;
  for (int i = 0; i < kRounds; ++i) {
    const auto words = split(generatePassphrase(options), '|');
    int withDigit = 0;
    for (std::string word : words) {
      ASSERT_GE(word.size(), 3u);
      EXPECT_TRUE(word[0] >= 'A' && word[0] <= 'Z') << word;
      if (word.back() >= '0' && word.back() <= '9') {
        ++withDigit;
        word.pop_back();
      }
      word[0] = static_cast<char>(word[0] - 'A' + 'a');
      EXPECT_TRUE(isListWord(word)) << word;
    }
    EXPECT_EQ(withDigit, 1);
  }
}

}  // namespace
}  // namespace zandrel
