/*
 * Finds the owner key in the ring and, for an item carrying its own key, unwraps that key with it.
 */
#include "vault/key_choice.h"

#include <stdexcept>

#include "crypto/enc_string.h"

namespace zandrel {

// The reference points into the ring, so it must not outlive the ring or that entry.
const SymmetricKey& keyForOrganization(const KeyRing& ring, const std::optional<std::string>& organizationId) {
  if (!organizationId) return ring.userKey;
  auto found = ring.orgKeys.find(*organizationId);
  if (found == ring.orgKeys.end()) throw std::runtime_error("Missing organization key");
  return found->second;
}

SymmetricKey cipherKey(const KeyRing& ring, const std::optional<std::string>& organizationId,
                       const std::optional<std::string>& itemKey) {
  const SymmetricKey& ownerKey = keyForOrganization(ring, organizationId);
  // An empty item key counts as none.
  if (!itemKey || itemKey->empty()) return ownerKey;
  return SymmetricKey(decryptBytes(std::string_view(*itemKey), ownerKey));
}

SymmetricKey cipherKey(const KeyRing& ring, const CipherView& item) {
  return cipherKey(ring, item.organizationId, item.key);
}

}  // namespace zandrel
