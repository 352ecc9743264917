/*
 * Cleans up a server address as typed and tells whether it would send data in the clear to another
 * machine. isInsecureServerAddress normalizes first, then takes the host out of the address and
 * tests it for loopback. The host is parsed as an address, not compared by prefix, so a name that
 * merely begins like a local one does not count as local.
 */
#include "api/server_url.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace zandrel {

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::ranges::equal(text.substr(0, prefix.size()), prefix,
                            [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

bool isSpace(unsigned char c) { return std::isspace(c) != 0; }

// The host of the authority after the scheme, in lower case: without user information and port,
// an IPv6 literal without its brackets.
std::string hostOf(std::string_view afterScheme) {
  std::string_view authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host;
  if (authority.starts_with('[')) {
    // For "[::1]:8080" the bracket closes at index 4, so three characters are taken: "::1".
    host = authority.substr(1, authority.find(']') - 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  std::string lower(host);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool isLoopback(const std::string& host) {
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace

std::string normalizeServerUrl(std::string_view text) {
  while (!text.empty() && isSpace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && isSpace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);
  if (text.empty() || startsWithIgnoringCase(text, "http://") || startsWithIgnoringCase(text, "https://"))
    return std::string(text);
  return "https://" + std::string(text);
}

bool isInsecureServerAddress(std::string_view url) {
  constexpr std::string_view plain = "http://";
  const std::string normalized = normalizeServerUrl(url);
  if (!startsWithIgnoringCase(normalized, plain)) return false;
  return !isLoopback(hostOf(std::string_view(normalized).substr(plain.size())));
}

}  // namespace zandrel
