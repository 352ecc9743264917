#include "crypto/key_ring.h"

#include <iostream>
#include <stdexcept>

#include "crypto/enc_string.h"

namespace zandrel {
namespace {

// Diagnostics the user never sees; they carry ids and fixed error texts, never key material.
void reportFailure(std::string_view what, std::string_view id, const std::exception& error) {
  std::cerr << what;
  if (!id.empty()) std::cerr << ' ' << id;
  std::cerr << ": " << error.what() << '\n';
}

// Organisation keys are always 64 bytes. Any other length comes from a damaged or hostile answer;
// a 32-byte one would even have us encrypt the organisation's items without a MAC.
SymmetricKey organizationKeyOf(const Bytes& material) {
  if (material.size() != 64)
    throw std::invalid_argument("An organization key must be 64 bytes, not " + std::to_string(material.size()));
  return SymmetricKey(material);
}

}  // namespace

std::optional<Bytes> decryptPrivateKey(std::optional<std::string_view> encryptedPrivateKey,
                                       const SymmetricKey& userKey) {
  if (!encryptedPrivateKey || encryptedPrivateKey->empty()) return std::nullopt;
  try {
    return decryptBytes(*encryptedPrivateKey, userKey);
  } catch (const std::exception& error) {
    reportFailure("Could not decrypt private key", {}, error);
    return std::nullopt;
  }
}

KeyRing buildKeyRing(const SymmetricKey& userKey, std::optional<std::string_view> encryptedPrivateKey,
                     const std::vector<WrappedOrganizationKey>& organizationKeys) {
  KeyRing ring{userKey, {}};
  if (organizationKeys.empty()) return ring;
  const std::optional<Bytes> privateKey = decryptPrivateKey(encryptedPrivateKey, userKey);
  if (!privateKey) return ring;
  for (const auto& entry : organizationKeys) {
    if (entry.wrappedKey.empty()) continue;
    try {
      ring.orgKeys.insert_or_assign(entry.organizationId, organizationKeyOf(rsaDecrypt(entry.wrappedKey, *privateKey)));
    } catch (const std::exception& error) {
      reportFailure("Could not decrypt organization key", entry.organizationId, error);
    }
  }
  return ring;
}

}  // namespace zandrel
