/*
 * Turns a file password into a file key, but only under settings that pass checkFileKdf, which
 * throws on the first bound broken. deriveFileKey runs that check before the costly derivation, so
 * callers need not check first.
 */
#include "transfer/file_key.h"

#include <stdexcept>
#include <string>

#include "crypto/master_key.h"

namespace zandrel {
namespace {

void refuseUnless(bool sane, const std::string& what) {
  if (!sane) throw std::invalid_argument("This file's key derivation settings are not accepted: " + what + ".");
}

}  // namespace

void checkFileKdf(const KdfConfig& kdf) {
  if (!kdf.usesArgon2id()) {
    // Both ends are allowed: 5000 passes and 4999 throws. A caller that reads a missing count as 0
    // is refused here too.
    refuseUnless(kdf.kdfIterations >= kMinFilePbkdf2Iterations && kdf.kdfIterations <= kMaxFilePbkdf2Iterations,
                 "PBKDF2 needs " + std::to_string(kMinFilePbkdf2Iterations) + " to " +
                     std::to_string(kMaxFilePbkdf2Iterations) + " iterations");
    return;
  }
  // An absent memory setting counts as 0 and so passes this cap.
  refuseUnless(kdf.kdfMemory.value_or(0) <= kMaxFileArgon2MemoryMiB,
               "Argon2id may use at most " + std::to_string(kMaxFileArgon2MemoryMiB) + " MiB of memory");
  refuseUnless(kdf.kdfIterations <= kMaxFileArgon2Passes,
               "Argon2id may make at most " + std::to_string(kMaxFileArgon2Passes) + " passes");
  refuseUnless(kdf.kdfParallelism.value_or(0) <= kMaxFileArgon2Lanes,
               "Argon2id may use at most " + std::to_string(kMaxFileArgon2Lanes) + " lanes");
}

SymmetricKey deriveFileKey(std::string_view password, std::string_view saltText, const KdfConfig& kdf) {
  checkFileKdf(kdf);
  return stretchKey(deriveKeyFromPassword(password, saltText, kdf));
}

}  // namespace zandrel
