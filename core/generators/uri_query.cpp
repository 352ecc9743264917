/*
 * Extracts the query parameters of a URI in a fixed order: drop tabs and line breaks, cut off the
 * scheme, validate the authority, cut off the fragment, then split and decode the query. Only the
 * authority can make a text with "://" fail; the path is not checked, and a missing query gives an
 * empty list. The returned names and values are decoded copies, so they do not depend on the input
 * text.
 */
#include "generators/uri_query.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <string>

namespace zandrel {

namespace {

bool isTabOrNewline(char c) { return c == '\t' || c == '\n' || c == '\r'; }

// URL parsers drop tabs and line breaks anywhere in the text before reading it.
SecureString withoutTabsAndNewlines(std::string_view text) {
  SecureString cleaned;
  cleaned.reserve(text.size());
  for (char c : text) {
    if (!isTabOrNewline(c)) cleaned.push_back(c);
  }
  return cleaned;
}

bool isForbiddenHostCharacter(char c) {
  // The length is given explicitly because the list starts with a NUL, which would otherwise end
  // it at once.
  constexpr std::string_view kForbidden("\0 #/:<>?@[\\]^|", 14);
  return kForbidden.find(c) != std::string_view::npos;
}

// An empty port is accepted, so "host:" is valid. Returning as soon as the value passes 65535 also
// keeps it from overflowing on a long run of digits.
bool isValidPort(std::string_view port) {
  unsigned value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 65535) return false;
  }
  return true;
}

bool isValidIpv6Literal(std::string_view literal) {
  if (literal.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos) return false;
  // inet_pton needs a NUL-terminated string, which a view does not promise.
  const std::string address(literal);
  std::array<unsigned char, 16> parsed{};
  return inet_pton(AF_INET6, address.c_str(), parsed.data()) == 1;
}

// userinfo@host:port, where the host is an opaque name or a bracketed IPv6 address. A port, or
// user information, needs a host to go with it.
bool isValidAuthority(std::string_view authority) {
  // The last "@" ends the user information, so earlier ones belong to it.
  const std::size_t at = authority.rfind('@');
  const std::string_view hostAndPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
  if (at != std::string_view::npos && hostAndPort.empty()) return false;
  // Handled first, because the colons inside an IPv6 address would otherwise be taken for the
  // start of a port.
  if (hostAndPort.starts_with('[')) {
    const std::size_t close = hostAndPort.find(']');
    if (close == std::string_view::npos || !isValidIpv6Literal(hostAndPort.substr(1, close - 1))) return false;
    const std::string_view rest = hostAndPort.substr(close + 1);
    return rest.empty() || (rest.starts_with(':') && isValidPort(rest.substr(1)));
  }
  // Splits at the first colon; a second one lands in the port and fails its digit check. Without a
  // colon the whole text is the host, and an empty authority passes.
  const std::size_t colon = hostAndPort.find(':');
  const std::string_view host = hostAndPort.substr(0, colon);
  if (colon != std::string_view::npos && (host.empty() || !isValidPort(hostAndPort.substr(colon + 1)))) return false;
  return std::none_of(host.begin(), host.end(), isForbiddenHostCharacter);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form decoding: "+" is a space and "%XX" a byte; a "%" without two hex digits stays as it is.
SecureString formDecode(std::string_view text) {
  SecureString out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

QueryParameters parseFormData(std::string_view query) {
  QueryParameters parameters;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    // Moves on before the empty-pair check, so that skipping a pair in "a=1&&b=2" cannot loop
    // forever.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    // Only the first "=" separates, so base32 padding stays in the value. Splitting comes before
    // decoding, which lets an escaped "&" or "=" be part of a name or value.
    const std::size_t equals = pair.find('=');
    const std::string_view name = pair.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
    parameters.emplace_back(formDecode(name), formDecode(value));
  }
  return parameters;
}

}  // namespace

std::optional<QueryParameters> parseUriQuery(std::string_view uri) {
  // The views below point into this copy, so it has to live until the parameters are decoded.
  const SecureString cleaned = withoutTabsAndNewlines(uri);
  std::string_view text(cleaned);
  const std::size_t schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  text.remove_prefix(schemeEnd + 3);

  const std::size_t authorityEnd = text.find_first_of("/?#");
  if (!isValidAuthority(text.substr(0, authorityEnd))) return std::nullopt;

  // The fragment goes first, because a "?" after "#" does not start a query.
  const std::string_view beforeFragment = text.substr(0, text.find('#'));
  const std::size_t questionMark = beforeFragment.find('?');
  if (questionMark == std::string_view::npos) return QueryParameters{};
  return parseFormData(beforeFragment.substr(questionMark + 1));
}

// The result points into the parameters, which must outlive it. A parameter that is present but
// empty gives an empty view, not nothing.
std::optional<std::string_view> firstQueryValue(const QueryParameters& parameters, std::string_view name) {
  for (const auto& [parameterName, value] : parameters) {
    if (std::string_view(parameterName) == name) return std::string_view(value);
  }
  return std::nullopt;
}

}  // namespace zandrel
