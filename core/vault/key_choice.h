#pragma once
// Which key an item's encrypted fields are under: its own item key when it carries one (wrapped
// under the owner key), else the owner key (the organisation's key, or the user key).
#include <optional>
#include <string>

#include "crypto/key_ring.h"
#include "crypto/symmetric_key.h"
#include "vault/cipher_view.h"

namespace zandrel {

// Throws std::runtime_error("Missing organization key") when the ring lacks the organisation.
const SymmetricKey& keyForOrganization(const KeyRing& ring, const std::optional<std::string>& organizationId);

// Throws like keyForOrganization, or the decryption error of a damaged item key.
SymmetricKey cipherKey(const KeyRing& ring, const std::optional<std::string>& organizationId,
                       const std::optional<std::string>& itemKey);
SymmetricKey cipherKey(const KeyRing& ring, const CipherView& item);

}  // namespace zandrel
