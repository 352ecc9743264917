/*
 * Pins down which texts pass as an e-mail address and which message a refused one gives.
 */
#include "accounts/email_address.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

TEST(EmailAddress, NeedsNonBlankTextAtNonBlankTextDotNonBlankText) {
  for (const char* good : {"a@b.c", "user.name+tag@mail.example.org", "a@b@c.d", "@a@b.c", "a@b.c.", "a@b..c"}) {
    EXPECT_TRUE(looksLikeEmailAddress(good)) << good;
  }
  // The last two hold a no-break space and an em space, which count as blank although they are not
  // ASCII.
  for (const char* bad : {"", "a@b", "@b.c", "a@.c", "a@b.", "a b@c.d", "a@b.c\t", "a\u00a0b@c.d", "a@b\u2003.c"}) {
    EXPECT_FALSE(looksLikeEmailAddress(bad)) << bad;
  }
}

TEST(EmailAddress, TheProblemIsTheScreensMessageAndIgnoresSurroundingSpace) {
  EXPECT_EQ(emailAddressProblem("  me@example.org\n"), std::nullopt);
  EXPECT_EQ(emailAddressProblem("me@example"), kInvalidEmailAddress);
  EXPECT_EQ(emailAddressProblem("   "), kInvalidEmailAddress);
}

}  // namespace
}  // namespace zandrel
