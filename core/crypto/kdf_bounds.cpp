/*
 * Compares key-derivation settings with fixed ranges and words the first violation as a sentence
 * fragment. The two functions that throw put the same fragment into messages with different
 * advice, so a change to its wording shows up in both.
 */
#include "crypto/kdf_bounds.h"

#include <stdexcept>

namespace zandrel {
namespace {

// Thousands grouped with commas, as the web vault shows these numbers.
std::string grouped(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // Works from the right, so an insertion does not move the places still to come: 2000000 gets
  // commas at 4 and then 1, giving 2,000,000. Three digits or fewer start at 0 or below and get
  // none.
  for (auto at = static_cast<long long>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return value < 0 ? "-" + digits : digits;
}

std::optional<std::string> outside(std::string_view setting, long long value, int minimum, int maximum,
                                   std::string_view unit = {}) {
  if (value >= minimum && value <= maximum) return std::nullopt;
  const std::string suffix = unit.empty() ? std::string() : " " + std::string(unit);
  return std::string(setting) + " is " + grouped(value) + suffix + ", but must be between " + grouped(minimum) +
         " and " + grouped(maximum) + suffix;
}

}  // namespace

void requireServerKdfInBounds(const KdfConfig& kdf) {
  if (auto problem = kdfOutOfBounds(kdf))
    throw std::runtime_error(
        "This account's key derivation settings are unsafe: " + *problem +
        ". Change the account's key derivation (KDF) settings in the web vault, then log in again.");
}

void requireStoredKdfInBounds(const KdfConfig& kdf) {
  if (auto problem = kdfOutOfBounds(kdf))
    throw std::runtime_error("This account was saved with unsafe key derivation settings: " + *problem +
                             ". Log out and log in again.");
}

std::optional<std::string> kdfOutOfBounds(const KdfConfig& kdf) {
  using namespace kdf_bounds;
  if (!kdf.usesArgon2id())
    return outside("the number of PBKDF2 iterations", kdf.kdfIterations, MinPbkdf2Iterations, MaxPbkdf2Iterations);
  if (auto passes =
          outside("the number of Argon2id iterations", kdf.kdfIterations, MinArgon2idPasses, MaxArgon2idPasses))
    return passes;
  if (auto memory =
          outside("the Argon2id memory", kdf.kdfMemory.value_or(64), MinArgon2idMemoryMiB, MaxArgon2idMemoryMiB, "MiB"))
    return memory;
  return outside("the Argon2id parallelism", kdf.kdfParallelism.value_or(4), MinArgon2idLanes, MaxArgon2idLanes);
}

}  // namespace zandrel
