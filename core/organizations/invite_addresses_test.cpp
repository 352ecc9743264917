/*
 * Runs a table of typed texts through splitInviteAddresses and compares whole lists, so the order
 * of the addresses counts too.
 */
#include "organizations/invite_addresses.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

TEST(InviteAddresses, SplitsAtEveryRunOfBlanksCommasAndSemicolons) {
  struct Case {
    std::string_view text;
    std::vector<std::string> addresses;
  };
  const Case cases[] = {
      {"a@example.com", {"a@example.com"}},
      {"a@example.com;b@example.com, c@example.com d@example.com",
       {"a@example.com", "b@example.com", "c@example.com", "d@example.com"}},
      {"  a@example.com ,;\n\tb@example.com;;", {"a@example.com", "b@example.com"}},
      {" ,; ;, \t", {}},
      {"", {}},
  };
  // The text is streamed because all rows share this one assertion, and a failure must show which
  // row it was.
  for (const Case& c : cases) EXPECT_EQ(splitInviteAddresses(c.text), c.addresses) << c.text;
}

}  // namespace
}  // namespace zandrel
