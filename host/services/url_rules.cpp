#include "services/url_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace zandrel::host {

namespace {

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The scheme in lower case, or none when the text does not begin with one.
std::optional<std::string> schemeOf(std::string_view url) {
  if (url.empty() || !std::isalpha(static_cast<unsigned char>(url.front()))) return std::nullopt;
  std::string scheme;
  for (char c : url) {
    if (c == ':') return scheme;
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '.' && c != '-') return std::nullopt;
    scheme.push_back(static_cast<char>(std::tolower(u)));
  }
  return std::nullopt;
}

}  // namespace

std::string withDefaultScheme(std::string_view url) {
  const std::string_view trimmed = trim(url);
  if (schemeOf(trimmed)) return std::string(trimmed);
  return "https://" + std::string(trimmed);
}

bool isExternallyOpenable(std::string_view url) {
  static constexpr std::array<std::string_view, 4> kSchemes = {"http", "https", "mailto", "tel"};
  const auto scheme = schemeOf(url);
  return scheme && std::find(kSchemes.begin(), kSchemes.end(), *scheme) != kSchemes.end();
}

bool isAppUrl(std::string_view url) {
  const std::string prefix = std::string(kAppScheme) + "://" + std::string(kAppHost) + "/";
  return url.starts_with(prefix);
}

}  // namespace zandrel::host
