#pragma once
// Key derivation functions: PBKDF2-HMAC-SHA-256, HKDF (SHA-256) and Argon2id.
#include <cstddef>
#include <cstdint>

#include "crypto/bytes.h"

namespace zandrel {

Bytes pbkdf2Sha256(ByteView password, ByteView salt, std::uint32_t iterations, std::size_t length = 32);
Bytes hkdfExpand(ByteView prk, ByteView info, std::size_t length);
Bytes hkdf(ByteView ikm, ByteView salt, ByteView info, std::size_t length);
// Checks its parameters first and throws std::invalid_argument with a readable message.
Bytes argon2id(ByteView password, ByteView salt, std::uint32_t iterations, std::uint32_t memoryKiB,
               std::uint32_t parallelism, std::size_t length);

}  // namespace zandrel
