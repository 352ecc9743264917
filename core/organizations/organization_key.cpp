#include "organizations/organization_key.h"

#include <stdexcept>

namespace zandrel {

const SymmetricKey* findOrganizationKey(const KeyRing& ring, std::string_view organizationId) {
  const auto found = ring.orgKeys.find(organizationId);
  if (found == ring.orgKeys.end()) return nullptr;
  // A shorter key has no MAC half: what it encrypted could be altered unnoticed.
  if (found->second.key().size() != kOrganizationKeyLength)
    throw std::runtime_error("The organization key has the wrong length and is not used");
  return &found->second;
}

const SymmetricKey& requireOrganizationKey(const KeyRing& ring, std::string_view organizationId) {
  const SymmetricKey* key = findOrganizationKey(ring, organizationId);
  if (!key) throw std::runtime_error("The organization key is not available");
  return *key;
}

}  // namespace zandrel
