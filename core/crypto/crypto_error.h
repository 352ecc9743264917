#pragma once
// Failure on the decryption path. Carries only its fixed message, never a secret.
#include <stdexcept>
#include <string>

namespace zandrel {

class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zandrel
