#include "crypto/random.h"

#include <array>
#include <regex>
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
  for (int count : seen) EXPECT_GT(count, 0);
}

TEST(RandomInt, ReturnsMinWhenThereIsNoChoice) {
  EXPECT_EQ(randomInt(5, 5), 5);
  EXPECT_EQ(randomInt(9, 3), 9);
  EXPECT_EQ(randomInt(-7, -7), -7);
}

TEST(RandomInt, HandlesNegativeAndFullWidthRanges) {
  for (int i = 0; i < 200; ++i) {
    const auto value = randomInt(-3, 3);
    EXPECT_GE(value, -3);
    EXPECT_LE(value, 3);
  }
  const std::int64_t top = randomInt(0, 4294967295LL);
  EXPECT_GE(top, 0);
  EXPECT_LE(top, 4294967295LL);
  EXPECT_THROW(randomInt(0, 4294967296LL), std::invalid_argument);
  EXPECT_THROW(randomInt(INT64_MIN, INT64_MAX), std::invalid_argument);
}

TEST(RandomUuid, IsVersionFourInLowerCase) {
  const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string uuid = randomUuid();
    EXPECT_TRUE(std::regex_match(uuid, shape)) << uuid;
    seen.insert(uuid);
  }
  EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
}  // namespace zandrel
