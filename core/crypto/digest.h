#pragma once
// Digests, HMAC and constant-time comparison.
#include "crypto/bytes.h"

namespace zandrel {

enum class HashAlgorithm { Sha1, Sha256, Sha512 };

Bytes sha1(ByteView data);
Bytes sha256(ByteView data);
Bytes hmac(ByteView key, ByteView data, HashAlgorithm hash = HashAlgorithm::Sha256);
bool constantTimeEqual(ByteView a, ByteView b);

}  // namespace zandrel
