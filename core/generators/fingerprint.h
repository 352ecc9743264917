#pragma once
// The account fingerprint: five words from the EFF long list that two people can compare to be
// sure they see the same public key.
#include <string>
#include <string_view>

#include "crypto/bytes.h"

namespace zandrel {

// `publicKey` is the DER SubjectPublicKeyInfo. The same id and key give the same phrase anywhere.
std::string fingerprintPhrase(std::string_view userId, ByteView publicKey);

}  // namespace zandrel
