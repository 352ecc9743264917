#pragma once
// Digests, HMAC and constant-time comparison.
#include <initializer_list>

#include "crypto/bytes.h"

namespace zandrel {

enum class HashAlgorithm { Sha1, Sha256, Sha512 };

Bytes sha1(ByteView data);
Bytes sha256(ByteView data);
Bytes sha512(ByteView data);
Bytes hmac(ByteView key, ByteView data, HashAlgorithm hash = HashAlgorithm::Sha256);
// HMAC over the concatenation of the parts, without building the concatenation.
Bytes hmacOfParts(ByteView key, std::initializer_list<ByteView> parts, HashAlgorithm hash = HashAlgorithm::Sha256);
// False at once for different lengths (lengths are not secret); otherwise looks at every byte.
bool constantTimeEqual(ByteView a, ByteView b);

}  // namespace zandrel
