#pragma once
// The key-derivation settings this client agrees to use. A server, honest or not, chooses them;
// too few rounds make the master password cheap to guess from the server hash, and too many (or
// too much memory) freeze or exhaust the machine before anything can be checked. Settings outside
// these bounds are refused before any derivation runs.
#include <optional>
#include <string>

#include "crypto/kdf_config.h"

namespace zandrel {

namespace kdf_bounds {
inline constexpr int MinPbkdf2Iterations = 100'000;
inline constexpr int MaxPbkdf2Iterations = 2'000'000;
inline constexpr int MinArgon2idPasses = 2;
inline constexpr int MaxArgon2idPasses = 10;
inline constexpr int MinArgon2idMemoryMiB = 16;
inline constexpr int MaxArgon2idMemoryMiB = 1024;
inline constexpr int MinArgon2idLanes = 1;
inline constexpr int MaxArgon2idLanes = 16;
}  // namespace kdf_bounds

// None when the settings are within bounds; otherwise which setting is off, its value and the
// accepted range ("the number of PBKDF2 iterations is 5,000, but must be between 100,000 and
// 2,000,000"). Absent Argon2id memory and lanes count as their defaults (64 MiB, 4).
std::optional<std::string> kdfOutOfBounds(const KdfConfig& kdf);

// Settings a server reports for signing in: out of bounds, the sign-in cannot go on until the
// account's settings are changed in the web vault. Throws std::runtime_error saying so.
void requireServerKdfInBounds(const KdfConfig& kdf);
// Settings of an account saved on this device, e.g. by an earlier version that took any: only a
// new sign-in, which checks the server's settings afresh, can replace them.
void requireStoredKdfInBounds(const KdfConfig& kdf);

}  // namespace zandrel
