#pragma once
#include <string_view>

#include "crypto/bytes.h"

namespace zandrel {

// Decodes an authenticator secret as people type it: any letter case, with white space, "=" and
// "-" anywhere; no padding is required and leftover bits are dropped. Throws
// std::invalid_argument("Invalid TOTP secret") on a character outside the base32 alphabet.
Bytes base32Decode(std::string_view text);

}  // namespace zandrel
