#include "generators/password_strength.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

struct StrengthCase {
  const char* password;
  std::vector<std::string> inputs;
  int score;
  const char* label;
  double bits;
};

class PasswordStrengthTest : public ::testing::TestWithParam<StrengthCase> {};

TEST_P(PasswordStrengthTest, RatesKnownPasswords) {
  const StrengthCase& c = GetParam();
  const PasswordStrength strength = passwordStrength(c.password, c.inputs);
  EXPECT_EQ(strength.score, c.score);
  EXPECT_EQ(strength.label, c.label);
  EXPECT_NEAR(strength.bits, c.bits, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    KnownInputs, PasswordStrengthTest,
    ::testing::Values(StrengthCase{"", {}, 0, "", 0},
                      // Eight different lower-case letters: 8 x log2(26).
                      StrengthCase{"bdfhjmpt", {}, 1, "Weak", 37.6},
                      // Twelve and thirteen different characters from all four classes: n x log2(95).
                      StrengthCase{"Xk7#mP2$vR9!", {}, 3, "Good", 78.8},
                      StrengthCase{"Xk7#mP2$vR9!q", {}, 4, "Strong", 85.4},
                      // Ten digits with no listed run: 10 x log2(10).
                      StrengthCase{"9517530862", {}, 1, "Weak", 33.2},
                      StrengthCase{"Xk7#mP2$vR9!qz7", {}, 4, "Strong", 98.5},
                      // Few distinct characters scale the estimate down: 37.6 x 3 / 4.8, then the triple repeat.
                      StrengthCase{"aaabbbcc", {}, 0, "Very weak", 37.6 * 3 / 4.8 - 10},
                      // A listed sequence, in any letter case, costs 20 once (8 x log2(52) before).
                      StrengthCase{"PassWord", {}, 0, "Very weak", 45.6 - 20},
                      StrengthCase{"Xk7#1234qwerTy", {}, 3, "Good", 14 * 6.5699 - 20},
                      // Parts of user inputs: 15 each, counted per occurrence in the inputs.
                      StrengthCase{"Xk7#alicePq2$", {"Alice Smith"}, 3, "Good", 85.4 - 15},
                      StrengthCase{"Xk7#alicePq2$", {"alice@example.com", "ALICE"}, 2, "Weak", 85.4 - 30},
                      StrengthCase{"Xk7#alicePq2$", {"al-ic-e", "x"}, 4, "Strong", 85.4},
                      // Length counts UTF-16 units (the emoji counts twice), distinct characters count code points.
                      StrengthCase{"ab\xF0\x9F\x98\x80", {}, 0, "Very weak", 4 * 5.8826 * 0.75},
                      StrengthCase{"zzzzzzzzzzzzzzzzzzzzzzzzzzzz", {"zzz"}, 0, "Very weak", 0}));

TEST(PasswordStrengthLabelTest, ScoresOneAndTwoShareTheirLabel) {
  EXPECT_EQ(passwordStrength("bdfhjmpt").score, 1);
  const PasswordStrength two = passwordStrength("Xk7#mP2$v");
  EXPECT_EQ(two.score, 2);
  EXPECT_EQ(two.label, "Weak");
}

TEST(PasswordStrengthLabelTest, MalformedUtf8IsRatedNotRejected) {
  const PasswordStrength strength = passwordStrength(
      "\xff\xfe\x80"
      "abc");
  EXPECT_GE(strength.score, 0);
  EXPECT_GT(strength.bits, 0);
}

}  // namespace
}  // namespace zandrel
