#pragma once
// The organisation key as this folder uses it: only a 64-byte key (encryption and MAC halves)
// ever encrypts anything for an organisation or is handed to a member.
#include <string_view>

#include "crypto/key_ring.h"
#include "crypto/symmetric_key.h"

namespace zandrel {

inline constexpr std::size_t kOrganizationKeyLength = 64;

// None when the ring holds no key for the organisation; a key of another length is refused
// with an error rather than used.
const SymmetricKey* findOrganizationKey(const KeyRing& ring, std::string_view organizationId);
// As findOrganizationKey, but a missing key is an error too.
const SymmetricKey& requireOrganizationKey(const KeyRing& ring, std::string_view organizationId);

}  // namespace zandrel
