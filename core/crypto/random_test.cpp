/*
 * Checks sizes, bounds and formats of the random helpers. The results are random, so the tests
 * assert properties that hold for every draw, or that fail only with negligible probability.
 */
#include "crypto/random.h"

#include <array>
#include <set>

#include <gtest/gtest.h>

namespace zandrel {
namespace {

TEST(RandomBytes, GivesTheCountAskedFor) {
  EXPECT_TRUE(randomBytes(0).empty());
  EXPECT_EQ(randomBytes(64).size(), 64u);
  EXPECT_NE(randomBytes(32), randomBytes(32));
}

TEST(RandomInt, StaysWithinItsInclusiveBounds) {
  std::array<int, 36> seen{};
  for (int i = 0; i < 5000; ++i) {
    const auto value = randomInt(0, 35);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 35);
    ++seen[static_cast<std::size_t>(value)];
  }
  // With 5000 draws each of the 36 values is expected about 139 times; missing a given one has a
  // chance of (35/36)^5000, roughly 10^-61.
  for (int count : seen) EXPECT_GT(count, 0);
}

TEST(RandomInt, ReturnsMinWhenThereIsNoChoice) {
  EXPECT_EQ(randomInt(5, 5), 5);
  // Reversed bounds give min, not an error.
  EXPECT_EQ(randomInt(9, 3), 9);
  EXPECT_EQ(randomInt(-7, -7), -7);
}

TEST(RandomInt, HandlesNegativeAndFullWidthRanges) {
  for (int i = 0; i < 200; ++i) {
    const auto value = randomInt(-3, 3);
    EXPECT_GE(value, -3);
    EXPECT_LE(value, 3);
  }
  // The widest range allowed: exactly 2^32 values, so no 32-bit draw is rejected. One more value,
  // as below, must throw.
  const std::int64_t top = randomInt(0, 4294967295LL);
  EXPECT_GE(top, 0);
  EXPECT_LE(top, 4294967295LL);
  EXPECT_THROW(randomInt(0, 4294967296LL), std::invalid_argument);
  EXPECT_THROW(randomInt(INT64_MIN, INT64_MAX), std::invalid_argument);
}

// 8-4-4-4-12 lower-case hex digits, version nibble 4, variant bits 10.
bool isVersion4Uuid(const std::string& uuid) {
  if (uuid.size() != 36) return false;
  for (std::size_t i = 0; i < uuid.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = uuid[i];
    if (dash != (c == '-')) return false;
    if (!dash && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  // Index 14 opens the third group and 19 the fourth. Variant bits 10 leave 1000 to 1011, so 8, 9,
  // a or b.
  return uuid[14] == '4' && std::string("89ab").find(uuid[19]) != std::string::npos;
}

TEST(RandomUuid, IsVersionFourInLowerCase) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string uuid = randomUuid();
    EXPECT_TRUE(isVersion4Uuid(uuid)) << uuid;
    seen.insert(uuid);
  }
  EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
}  // namespace zandrel
