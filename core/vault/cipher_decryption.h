#pragma once
// Turning the server's encrypted records into views. None of these fail: a record that cannot be
// decrypted comes back marked, under the name "[error: cannot decrypt]", and a diagnostic is
// written, so one bad record never keeps the rest of the vault from opening.
#include <string_view>

#include "crypto/key_ring.h"
#include "vault/vault_data.h"

namespace zandrel {

// Each takes one record in its JSON wire form (a server answer, or an account-encrypted export).
CipherView decryptCipher(std::string_view recordJson, const KeyRing& ring);
FolderView decryptFolder(std::string_view recordJson, const SymmetricKey& userKey);
CollectionView decryptCollection(std::string_view recordJson, const KeyRing& ring);

}  // namespace zandrel
