#pragma once
// The breach-corpus lookup with k-anonymity: only the first five hexadecimal characters of the
// password's SHA-1 digest leave the machine; the answer lists every suffix under that prefix.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/http_client.h"

namespace zandrel {

// The public range service; the host's --pwned-url replaces it.
inline constexpr std::string_view kDefaultPwnedUrl = "https://api.pwnedpasswords.com";

class ExposedPasswordCheck {
 public:
  // `baseUrl` is the service root; lookups go to <baseUrl>/range/<prefix>.
  ExposedPasswordCheck(HttpClient& http, std::string baseUrl);

  // How often the password occurs in the corpus, 0 when it does not. Throws std::runtime_error
  // "Could not reach Have I Been Pwned" for an error status; connection failures pass on the
  // HTTP client's HttpError.
  std::uint64_t exposedCount(std::string_view password) const;

 private:
  HttpClient& http_;
  std::string baseUrl_;
};

// The count listed for `suffix` (upper-case hexadecimal) in a range answer, 0 when none matches.
std::uint64_t countInRangeAnswer(std::string_view answer, std::string_view suffix);

}  // namespace zandrel
