#pragma once
// Opening a whole vault from a sync answer: every item, folder, collection and send decrypted,
// the work spread over all cores, and each list sorted by name for the user's locale.
#include <string_view>

#include "api/wire_json.h"
#include "crypto/key_ring.h"
#include "vault/vault_data.h"

namespace zandrel {

// Never fails on bad input: missing or mistyped lists count as empty, records that are not
// objects are skipped, undecryptable records are kept under "[error: cannot decrypt]", and an
// answer that is not JSON at all gives the empty vault (with a diagnostic).
VaultData decryptVault(std::string_view syncJson, const KeyRing& ring);
// The same from an answer already parsed.
VaultData decryptVault(const WireObject& sync, const KeyRing& ring);

}  // namespace zandrel
