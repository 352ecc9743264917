#pragma once
// An account's key-derivation settings, as the server reports them and the account record keeps
// them. Values from the server are used as they are; only Argon2id checks its parameters.
#include <optional>

namespace zandrel {

enum class KdfType { PBKDF2 = 0, Argon2id = 1 };

struct KdfConfig {
  // Any value but 1 (Argon2id) derives with PBKDF2-HMAC-SHA-256.
  int kdf = static_cast<int>(KdfType::PBKDF2);
  // PBKDF2 iterations or Argon2id passes.
  int kdfIterations = 600000;
  // Argon2id memory in MiB; none means 64.
  std::optional<int> kdfMemory;
  // Argon2id lanes; none means 4.
  std::optional<int> kdfParallelism;

  bool usesArgon2id() const { return kdf == static_cast<int>(KdfType::Argon2id); }
  bool operator==(const KdfConfig&) const = default;
};

// PBKDF2 with 600000 iterations: what registration uses unless told otherwise.
inline KdfConfig defaultKdfConfig() { return KdfConfig{}; }
// The other setting registration offers: 3 passes over 64 MiB in 4 lanes.
inline KdfConfig defaultArgon2idConfig() { return KdfConfig{static_cast<int>(KdfType::Argon2id), 3, 64, 4}; }

}  // namespace zandrel
