#pragma once
#include "crypto/bytes.h"
#include "generators/generator_options.h"

namespace zandrel {

// Every enabled letter case occurs at least once, and digits and specials at least their minimum
// when enabled; the result is never shorter than 5 characters.
SecureString generatePassword(const PasswordOptions& options);

}  // namespace zandrel
