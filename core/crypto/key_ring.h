#pragma once
// The unlocked key set of one account: the user key and the organisation keys that could be
// unwrapped with the account's private key.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/bytes.h"
#include "crypto/symmetric_key.h"

namespace zandrel {

struct KeyRing {
  SymmetricKey userKey;
  std::map<std::string, SymmetricKey, std::less<>> orgKeys;
};

// One organisation membership as the sync answer lists it: its id and its key wrapped for the
// account's public key (an RSA EncString text).
struct WrappedOrganizationKey {
  std::string organizationId;
  std::string wrappedKey;
};

// None for an absent or empty text. A value that cannot be decrypted is reported on stderr
// ("Could not decrypt private key") and gives none, so the vault still opens without it.
std::optional<Bytes> decryptPrivateKey(std::optional<std::string_view> encryptedPrivateKey,
                                       const SymmetricKey& userKey);

// `encryptedPrivateKey` is the sync answer's profile private key when there is one, else the
// stored one. Without a private key there are no organisation keys; an organisation key that
// cannot be unwrapped, or is not 64 bytes long, is reported on stderr and skipped.
KeyRing buildKeyRing(const SymmetricKey& userKey, std::optional<std::string_view> encryptedPrivateKey,
                     const std::vector<WrappedOrganizationKey>& organizationKeys);

}  // namespace zandrel
