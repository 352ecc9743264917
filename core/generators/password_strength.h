#pragma once
// The strength meter: an entropy estimate from the character classes used, lowered for repeats,
// well-known sequences and parts of what the user typed elsewhere (name, e-mail, item name).
#include <string>
#include <string_view>
#include <vector>

namespace zandrel {

struct PasswordStrength {
  int score = 0;      // 0 to 4; callers decide on this, never on the label
  std::string label;  // "Very weak", "Weak", "Good", "Strong", or empty for an empty password
  double bits = 0;    // the estimate the score comes from, never below 0
};

PasswordStrength passwordStrength(std::string_view password, const std::vector<std::string>& userInputs = {});

}  // namespace zandrel
