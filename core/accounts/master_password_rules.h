#pragma once
// The rules a new master password and a registration meet, kept here once: the registration
// screen, the master-password change and the terminal ask these and show the text they answer.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zandrel {

inline constexpr std::size_t kMinMasterPasswordLength = 12;

// Characters as the user counts them: code points, so an accented letter or an emoji is one.
std::size_t characterCount(std::string_view text);

// Long enough, then typed twice alike: the first rule broken, in that order.
std::optional<std::string> newMasterPasswordProblem(std::string_view password, std::string_view confirmation);

struct RegistrationForm {
  std::string_view email;
  std::string_view password;
  std::string_view confirmation;
  std::string_view hint;  // empty: no hint
};

// The first thing wrong with a new account, in the order the user is told about it: the server
// chosen, the address, the master password's rules, a hint that gives the password away. The
// strength question comes after these and is the screen's to ask.
std::optional<std::string> registrationProblem(const RegistrationForm& form, std::string_view serverUrl);

}  // namespace zandrel
