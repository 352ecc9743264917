#pragma once
// Failure on the decryption path. Carries only its fixed message, never a secret: "Unexpected
// encryption type <n>", "MAC missing", "MAC mismatch", "Decryption failed", "Unsupported file
// encryption type", "Not an RSA-encrypted value", and the unlock failures of the key hierarchy.
#include <stdexcept>
#include <string>
#include <string_view>

namespace zandrel {

class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Shown in place of a name that cannot be decrypted, so one bad record never hides the others.
inline constexpr std::string_view kCannotDecryptName = "[error: cannot decrypt]";

}  // namespace zandrel
