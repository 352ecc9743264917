#pragma once
// The origin of a web address (scheme, host, port), as browsers compare them: redirects are
// followed only within one, and the page may load pictures only from its account's server's.
#include <optional>
#include <string>
#include <string_view>

namespace zandrel {

struct UrlOrigin {
  std::string scheme;  // lower case
  std::string host;    // lower case; IPv6 literals keep their brackets
  int port = 0;        // the scheme's default port when none is written

  bool operator==(const UrlOrigin&) const = default;
  // "scheme://host" with ":port" only when it is not the scheme's default.
  std::string toString() const;
};

// None for anything that is not an absolute http or https address with a host.
std::optional<UrlOrigin> httpOriginOf(std::string_view url);

}  // namespace zandrel
