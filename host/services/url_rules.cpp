/*
 * Decides which URLs may go to the desktop and which belong to the app's own page. A requested
 * link is trimmed, given a scheme if it has none, checked against a short list and, for mailto,
 * cut down to the address. App pages are matched against kAppOrigins, whose first two entries are
 * also the pair the page alternates between.
 */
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
  // No colon was reached, so a bare word such as "localhost" has no scheme.
  return std::nullopt;
}

// Decodes in a single pass and keeps a malformed escape as it stands: "%41" gives "A", "%2541"
// gives "%41", and "%4" stays "%4".
std::string percentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool escape = text[i] == '%' && i + 2 < text.size() &&
                        std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                        std::isxdigit(static_cast<unsigned char>(text[i + 2]));
    if (escape) {
      decoded.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      decoded.push_back(text[i]);
    }
  }
  return decoded;
}

std::optional<std::string> mailtoAddressOnly(std::string_view url) {
  constexpr std::string_view kScheme = "mailto:";
  const std::string_view address = url.substr(kScheme.size(), url.find_first_of("?#") - kScheme.size());
  // Escapes could bring the field separators or line breaks back in; an address has neither,
  // nor white space.
  const std::string decoded = percentDecoded(address);
  // A % left after decoding is refused too, so a doubly escaped "%253F" does not get through as
  // "%3F".
  const bool plain = !decoded.empty() && std::ranges::none_of(decoded, [](unsigned char c) {
    return c <= 0x20 || c == 0x7f || c == '?' || c == '&' || c == '#' || c == '%';
  });
  if (!plain) return std::nullopt;
  // The address goes out as it was written; the decoded copy serves only for the check.
  return std::string(kScheme) + std::string(address);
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

std::optional<std::string> urlForDesktop(std::string_view requested) {
  std::string url = withDefaultScheme(requested);
  if (!isExternallyOpenable(url)) return std::nullopt;
  if (schemeOf(url) == "mailto") return mailtoAddressOnly(url);
  return url;
}

bool isAppOrigin(std::string_view scheme, std::string_view host) {
  return std::ranges::any_of(kAppOrigins,
                             [&](const AppOrigin& origin) { return origin.scheme == scheme && origin.host == host; });
}

namespace {

std::string rootOf(const AppOrigin& origin) {
  return std::string(origin.scheme) + "://" + std::string(origin.host) + "/";
}

// The root ends in a slash, so a longer host name that merely begins with the origin's host does
// not match.
bool isAt(std::string_view url, const AppOrigin& origin) { return url.starts_with(rootOf(origin)); }

}  // namespace

bool isAppUrl(std::string_view url) {
  return std::ranges::any_of(kAppOrigins, [url](const AppOrigin& origin) { return isAt(url, origin); });
}

std::string pageUrlAtOtherOrigin(std::string_view currentUrl, std::string_view file) {
  // Any URL that is not at the first origin, even a foreign or empty one, leads to the first.
  const AppOrigin& next = isAt(currentUrl, kAppOrigins[0]) ? kAppOrigins[1] : kAppOrigins[0];
  return rootOf(next) + std::string(file);
}

}  // namespace zandrel::host
