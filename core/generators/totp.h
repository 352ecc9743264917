#pragma once
// Time-based one-time codes (RFC 6238 with the dynamic truncation of RFC 4226) and Steam codes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zandrel {

struct TotpCode {
  std::string code;  // unformatted: decimal digits or Steam characters
  std::int64_t period = 30;
  std::int64_t remaining = 30;  // whole seconds left in this period, period down to 1
};

// Nothing for any key that yields no code (unparsable, bad base32, empty secret); never throws.
// `nowMs` is milliseconds since the Unix epoch.
std::optional<TotpCode> generateTotp(std::string_view key, std::int64_t nowMs);
std::optional<TotpCode> generateTotp(std::string_view key);

// "123 456" for 6 characters, "1234 5678" for 8, anything else unchanged. Display only: copies
// always take the unformatted code.
std::string formatTotpCode(std::string_view code);

}  // namespace zandrel
