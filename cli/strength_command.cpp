/*
 * Rates a password given as an argument or typed at the prompt, taking the --input values into
 * account, and needs no Session.
 */
#include <cstdio>
#include <string>

#include "commands.h"
#include "generators/password_strength.h"
#include "password_prompt.h"

namespace zandrel::cli {

namespace {

// With score 3, label "Good" and 52.34 bits this gives "Score 3 (Good), 52.3 bits"; an empty label
// drops the brackets too.
std::string plainStrength(const PasswordStrength& strength) {
  char bits[32];
  std::snprintf(bits, sizeof bits, "%.1f", strength.bits);
  const std::string label = strength.label.empty() ? "" : " (" + strength.label + ")";
  return "Score " + std::to_string(strength.score) + label + ", " + bits + " bits";
}

}  // namespace

int runStrength(Arguments& args, const Output& out) {
  const std::vector<std::string> inputs = args.values("--input");
  const std::optional<std::string> given = args.positional();
  args.expectNoMore();
  // Leftover arguments are refused first, so nobody types a password for a command that then fails
  // on them.
  const SecureString password = given ? SecureString(given->begin(), given->end()) : readSecret("Password: ");

  const PasswordStrength strength = passwordStrength(std::string_view(password.data(), password.size()), inputs);
  out.emit({{"score", strength.score}, {"label", strength.label}, {"bits", strength.bits}}, plainStrength(strength));
  return 0;
}

}  // namespace zandrel::cli
