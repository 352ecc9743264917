#include "crypto/key_ring.h"

#include <iostream>

#include "crypto/enc_string.h"

namespace zandrel {
namespace {

// Diagnostics the user never sees; they carry ids and fixed error texts, never key material.
void reportFailure(std::string_view what, std::string_view id, const std::exception& error) {
  std::cerr << what;
  if (!id.empty()) std::cerr << ' ' << id;
  std::cerr << ": " << error.what() << '\n';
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
      ring.orgKeys.insert_or_assign(entry.organizationId, SymmetricKey(rsaDecrypt(entry.wrappedKey, *privateKey)));
    } catch (const std::exception& error) {
      reportFailure("Could not decrypt organization key", entry.organizationId, error);
    }
  }
  return ring;
}

}  // namespace zandrel
