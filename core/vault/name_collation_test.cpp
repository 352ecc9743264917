/*
 * Checks how the locale is chosen from the environment and that sort keys order names as that
 * locale does. ScopedEnv sets the variables for one case at a time, and before compares two names
 * by their keys.
 */
#include "vault/name_collation.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace zandrel::test {
namespace {

// Sets a variable, or removes it when the value is null, and puts the earlier state back on
// destruction. The name is kept as a pointer, so it must outlive the guard; literals do.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the change, because setenv may invalidate what getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserCollationLocale, ReadsTheEnvironmentInOrder) {
  struct Case {
    const char* all;
    const char* collate;
    const char* lang;
    const char* expected;
  };
  for (const Case& c : std::vector<Case>{{nullptr, nullptr, nullptr, "en_US"},
                                         {nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
                                         {nullptr, "sv_SE.UTF-8@euro", "de_DE.UTF-8", "sv_SE"},
                                         {"fr_FR", "sv_SE", "de_DE", "fr_FR"},
                                         {"", "", "C.UTF-8", "en_US"},
                                         {nullptr, nullptr, "POSIX", "en_US"}}) {
    // The guards end with each round, so no case sees the variables of the one before.
    ScopedEnv all("LC_ALL", c.all), collate("LC_COLLATE", c.collate), lang("LANG", c.lang);
    EXPECT_EQ(userCollationLocale(), c.expected);
  }
}

bool before(const NameCollator& collator, std::string_view a, std::string_view b) {
  return collator.sortKey(a) < collator.sortKey(b);
}

TEST(NameCollator, OrdersByTheLocaleNotByCharacterCode) {
  const NameCollator english("en_US");
  EXPECT_TRUE(before(english, "apple", "Banana"));
  EXPECT_TRUE(before(english, "Banana", "cherry"));
  EXPECT_TRUE(before(english, "apple", "Apple"));  // case differences come last
  EXPECT_TRUE(before(english, "Apple", "apricot"));
  EXPECT_TRUE(before(english, "école", "ezra"));
  // Swedish sorts "ä" after "z"; English sorts it with "a".
  const NameCollator swedish("sv_SE");
  EXPECT_TRUE(before(swedish, "zebra", "äpple"));
  EXPECT_TRUE(before(english, "äpple", "zebra"));
  EXPECT_EQ(english.sortKey("same"), english.sortKey("same"));
  // These bytes are not valid UTF-8; they must still give a key.
  EXPECT_NO_THROW(english.sortKey("\xff\xfe broken"));
}

}  // namespace
}  // namespace zandrel::test
