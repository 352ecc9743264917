#pragma once
// Authenticator keys as stored in login items: an otpauth:// URI, a steam:// URI or a bare base32
// secret. Every key is read as time-based.
#include <cstdint>
#include <optional>
#include <string_view>

#include "crypto/bytes.h"
#include "crypto/digest.h"

namespace zandrel {

struct TotpParams {
  SecureString secret;  // base32, still encoded
  std::int64_t period = 30;
  int digits = 6;
  HashAlgorithm algorithm = HashAlgorithm::Sha1;
  bool steam = false;
};

// Nothing for an empty key, an otpauth:// text that is not a URI, or an empty secret.
std::optional<TotpParams> parseTotpKey(std::string_view text);

}  // namespace zandrel
