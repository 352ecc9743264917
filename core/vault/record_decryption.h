#pragma once
// Decryption of records inside an already parsed document, shared by the single-record entry
// points and the whole-vault pass (which parses the sync answer once).
#include "api/wire_json.h"
#include "crypto/key_ring.h"
#include "vault/vault_data.h"

namespace zandrel {

CipherView decryptCipherRecord(const WireObject& record, const KeyRing& ring);
FolderView decryptFolderRecord(const WireObject& record, const SymmetricKey& userKey);
CollectionView decryptCollectionRecord(const WireObject& record, const KeyRing& ring);
OrganizationView organizationFromProfile(const WireObject& entry);

}  // namespace zandrel
