#include "accounts/email_address.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

TEST(EmailAddress, NeedsSomethingAtSomethingDotSomethingWithoutSpaces) {
  for (const char* good : {"a@b.c", "user.name+tag@mail.example.org"}) EXPECT_TRUE(looksLikeEmailAddress(good)) << good;
  for (const char* bad : {"", "a@b", "@b.c", "a@.c", "a@b.", "a b@c.d", "a@b@c.d"})
    EXPECT_FALSE(looksLikeEmailAddress(bad)) << bad;
}

}  // namespace
}  // namespace zandrel
