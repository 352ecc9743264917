#pragma once
// The request body that stores an item: every secret encrypted under the item key, blanks sent
// as JSON null, keys in the order the server's other clients send them.
#include <nlohmann/json.hpp>

#include "crypto/key_ring.h"
#include "vault/cipher_view.h"

namespace zandrel {

// Throws "Missing organization key" when the ring lacks the item's organisation.
nlohmann::ordered_json encryptCipher(const CipherView& view, const KeyRing& ring);

// {"name": the name encrypted under the user key}, for creating and renaming folders.
nlohmann::ordered_json encryptFolder(std::string_view name, const SymmetricKey& userKey);

}  // namespace zandrel
