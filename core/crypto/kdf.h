#pragma once
// Key derivation functions: PBKDF2-HMAC-SHA-256, HKDF (SHA-256) and Argon2id.
#include <cstddef>
#include <cstdint>

#include "crypto/bytes.h"

namespace zandrel {

// Throws std::invalid_argument for zero iterations.
Bytes pbkdf2Sha256(ByteView password, ByteView salt, std::uint32_t iterations, std::size_t length = 32);
// Expand only, no extract step; at most 8160 bytes.
Bytes hkdfExpand(ByteView prk, ByteView info, std::size_t length);
Bytes hkdf(ByteView ikm, ByteView salt, ByteView info, std::size_t length);
// Version 0x13, no secret and no associated data. Checks its parameters first and throws
// std::invalid_argument with a readable message; the parameters are signed so that values read
// from a server are checked rather than wrapped.
Bytes argon2id(ByteView password, ByteView salt, std::int64_t iterations, std::int64_t memoryKiB,
               std::int64_t parallelism, std::size_t length);

}  // namespace zandrel
