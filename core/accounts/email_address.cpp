#include "accounts/email_address.h"

#include <regex>
#include <string>

namespace zandrel {

bool looksLikeEmailAddress(std::string_view email) {
  static const std::regex pattern(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
  return std::regex_match(std::string(email), pattern);
}

}  // namespace zandrel
