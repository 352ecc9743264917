#include "assets/page_policy.h"

#include <algorithm>
#include <cctype>

namespace zandrel::host {

namespace {

// Whatever goes into the header must not be able to end a directive or add a source of its own.
bool isPlainOrigin(const std::string& origin) {
  const auto rest = origin.starts_with("https://")  ? origin.substr(8)
                    : origin.starts_with("http://") ? origin.substr(7)
                                                    : std::string();
  return !rest.empty() && std::ranges::all_of(rest, [](unsigned char c) {
    return std::islower(c) || std::isdigit(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
  });
}

}  // namespace

std::string contentSecurityPolicy(const std::vector<std::string>& iconOrigins) {
  std::string images = "img-src 'self' data:";
  for (const auto& origin : iconOrigins) {
    if (isPlainOrigin(origin)) images += " " + origin;
  }
  return "default-src 'none'; script-src 'self'; style-src 'self'; font-src 'self'; connect-src 'self'; " + images +
         "; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

std::string PagePolicy::contentSecurityPolicy() const {
  return host::contentSecurityPolicy(iconOrigins_ ? iconOrigins_() : std::vector<std::string>{});
}

}  // namespace zandrel::host
