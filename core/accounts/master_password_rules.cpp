/*
 * Each check returns at its first broken rule, so callers get one message at a time, and
 * registrationProblem passes on newMasterPasswordProblem's answer unchanged, so both give the same
 * texts.
 */
#include "accounts/master_password_rules.h"

#include "accounts/email_address.h"
#include "generators/unicode_text.h"

namespace zandrel {

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  forEachCodePoint(text, [&](char32_t) { ++count; });
  return count;
}

std::optional<std::string> newMasterPasswordProblem(std::string_view password, std::string_view confirmation) {
  // A byte count would let eleven "é" through, as they take 22 bytes.
  if (characterCount(password) < kMinMasterPasswordLength)
    return "Master password must be at least 12 characters long.";
  if (confirmation != password) return "Master password confirmation does not match.";
  return std::nullopt;
}

std::optional<std::string> registrationProblem(const RegistrationForm& form, std::string_view serverUrl) {
  if (serverUrl.empty()) return "Please set your server URL first.";
  if (auto problem = emailAddressProblem(form.email)) return std::string(*problem);
  if (auto problem = newMasterPasswordProblem(form.password, form.confirmation)) return problem;
  // Compared exactly, so a hint differing only in case is accepted.
  if (!form.hint.empty() && form.hint == form.password)
    return "Your password hint cannot be the same as your password.";
  return std::nullopt;
}

}  // namespace zandrel
