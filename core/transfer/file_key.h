#pragma once
// The key of a password-protected export: derived from the file password and the file's salt
// text, then stretched. The settings a file names are outside input and are checked before any
// derivation, so a file cannot make the importer spend minutes or gigabytes of memory.
#include <string_view>

#include "crypto/kdf_config.h"
#include "crypto/symmetric_key.h"

namespace zandrel {

// What a password-protected export is written with.
inline constexpr int kExportPbkdf2Iterations = 600000;

inline constexpr int kMinFilePbkdf2Iterations = 5000;
inline constexpr int kMaxFilePbkdf2Iterations = 2000000;
inline constexpr int kMaxFileArgon2MemoryMiB = 1024;
inline constexpr int kMaxFileArgon2Passes = 10;
inline constexpr int kMaxFileArgon2Lanes = 16;

// Throws std::invalid_argument naming the setting out of bounds.
void checkFileKdf(const KdfConfig& kdf);

SymmetricKey deriveFileKey(std::string_view password, std::string_view saltText, const KdfConfig& kdf);

}  // namespace zandrel
