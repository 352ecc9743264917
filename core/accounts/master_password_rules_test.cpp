// The registration rules, in the order the user is told about them: the first one broken wins.
#include "accounts/master_password_rules.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

constexpr std::string_view kServer = "https://vault.example.org";
constexpr std::string_view kPassword = "correct horse battery";
// Breaks no rule once a server is given: the password has 21 characters, the confirmation is the
// same text and the hint is empty.
const RegistrationForm kGood{"new@example.com", kPassword, kPassword, ""};

// The form holds views, not copies, so strings passed in must outlive it. The test therefore
// declares its emoji and accented strings before the table that refers to them.
RegistrationForm with(std::string_view email, std::string_view password, std::string_view confirmation,
                      std::string_view hint = "") {
  return {email, password, confirmation, hint};
}

TEST(RegistrationProblemTest, TheFirstBrokenRuleIsTold) {
  const std::string badEmail = "Please enter a valid email address.";
  const std::string tooShort = "Master password must be at least 12 characters long.";
  struct Case {
    const char* name;
    RegistrationForm form;
    std::string_view server;
    // Compared as a whole optional, so a missing problem fails a case just as a wrong text does.
    std::optional<std::string> problem;
  };
  // Tells code points from both other ways of counting: bytes (24) and UTF-16 units (12) would
  // each reach the minimum of 12, and only the count of 6 is refused.
  const std::string emoji = "😀😀😀😀😀😀";          // 24 bytes, 12 UTF-16 units, 6 characters
  const std::string accented = "ééééééééééé";  // 22 bytes, 11 characters
  // Rows that break several rules pin the order: the second breaks all of them and must still
  // report the server. The rows with 11 and 12 plain letters sit on either side of the length
  // limit, and "batterY" shows that the confirmation is compared case by case.
  const Case cases[] = {
      {"no server", kGood, "", "Please set your server URL first."},
      {"no server, and the rest wrong too", with("x", "short", "other", "short"), "",
       "Please set your server URL first."},
      {"bad e-mail and short password", with("nope", "short", "short"), kServer, badEmail},
      {"11 characters", with("new@example.com", "abcdefghijk", "abcdefghijk"), kServer, tooShort},
      {"11 accented characters", with("new@example.com", accented, accented), kServer, tooShort},
      {"6 emoji", with("new@example.com", emoji, emoji), kServer, tooShort},
      {"short password and mismatch", with("new@example.com", "short", "other"), kServer, tooShort},
      {"mismatch", with("new@example.com", kPassword, "correct horse batterY"), kServer,
       "Master password confirmation does not match."},
      {"hint equal to password", with("new@example.com", kPassword, kPassword, kPassword), kServer,
       "Your password hint cannot be the same as your password."},
      {"sound", kGood, kServer, std::nullopt},
      {"sound with another hint", with("new@example.com", kPassword, kPassword, "the horse"), kServer, std::nullopt},
      {"exactly 12 characters", with("new@example.com", "abcdefghijkl", "abcdefghijkl"), kServer, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(registrationProblem(c.form, c.server), c.problem) << c.name;
}

}  // namespace
}  // namespace zandrel
