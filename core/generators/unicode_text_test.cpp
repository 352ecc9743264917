/*
 * Checks trimming, splitting and case changes on non-ASCII and malformed text.
 */
#include "generators/unicode_text.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

TEST(UnicodeTextTest, TrimsAndSplitsAtEveryKindOfWhiteSpace) {
  EXPECT_EQ(trimWhiteSpace("\u3000\u00a0 \t x y \u2028\ufeff"), "x y");
  EXPECT_EQ(trimWhiteSpace(" \n "), "");
  // A lone 0x85 byte is malformed UTF-8, not U+0085, so it reads as U+FFFD and stays.
  EXPECT_EQ(trimWhiteSpace("\x85x\x85"), "\x85x\x85");
  EXPECT_EQ(splitAtWhiteSpace("  a\u2003b \t c  "), (std::vector<std::string_view>{"a", "b", "c"}));
  EXPECT_TRUE(splitAtWhiteSpace("").empty());
  EXPECT_FALSE(isWhiteSpace(0x85));
  EXPECT_FALSE(isWhiteSpace('x'));
}

TEST(UnicodeTextTest, ChangesCaseWithFullMappings) {
  // The long s, U+017F, has a plain ASCII S as its upper case.
  EXPECT_EQ(std::string(toUpperCase("stra\u00dfe \u017f")), "STRASSE S");
  EXPECT_EQ(std::string(toLowerCase("ADMIN \u212a")), "admin k");
  EXPECT_EQ(std::string(toUpperCase("a\xff")), "A\uFFFD");
}

}  // namespace
}  // namespace zandrel
