#include "accounts/email_address.h"

#include "generators/unicode_text.h"

namespace zandrel {

bool looksLikeEmailAddress(std::string_view email) {
  bool blank = false;
  forEachCodePoint(email, [&blank](char32_t codePoint) { blank = blank || isWhiteSpace(codePoint); });
  if (blank) return false;
  // The earliest at sign with text before it leaves the most room for the dot after it.
  const auto at = email.find('@', 1);
  if (at == std::string_view::npos) return false;
  const auto dot = email.find('.', at + 2);
  return dot != std::string_view::npos && dot + 1 < email.size();
}

std::optional<std::string_view> emailAddressProblem(std::string_view typed) {
  if (looksLikeEmailAddress(trimWhiteSpace(typed))) return std::nullopt;
  return kInvalidEmailAddress;
}

}  // namespace zandrel
