/*
 * Saves and deletes folders server first: the call goes out, and only once it returns is the
 * change applied locally, as a pair of edits, one to the stored sync text and one to the decrypted
 * vault. If the call throws, neither edit is made.
 */
#include "api/folders.h"
#include "vault/cipher_decryption.h"
#include "vault/cipher_encryption.h"
#include "vault/stored_sync_patch.h"
#include "vault/vault_actions.h"
#include "vault/vault_patch.h"

namespace zandrel {

std::string VaultActions::saveFolder(const std::optional<std::string>& id, std::string_view name) {
  const Owner owner = unlockedOwner();
  const SymmetricKey& userKey = owner.ring->userKey;
  const Json request = encryptFolder(name, userKey);
  // Refers into `request`, which must therefore stay alive and unchanged until the call below is
  // done.
  const std::string& encryptedName = request.at("name").get_ref<const std::string&>();
  const Json answer =
      id ? api::updateFolder(store_.api(), *id, encryptedName) : api::createFolder(store_.api(), encryptedName);
  std::string savedId = savedRecordId(answer);

  FolderView saved = decryptFolder(answer.dump(), userKey);
  store_.applyAccepted(owner.userId, {[answer](std::string& sync) { putFolderRecord(sync, answer); },
                                      [saved](VaultData& data) { putFolder(data, saved); }});
  return savedId;
}

void VaultActions::deleteFolder(const std::string& id) {
  // Removing a record by id needs no key, so the ring is not touched here.
  const Owner owner = store_.currentOwner();
  api::deleteFolder(store_.api(), id);
  store_.applyAccepted(owner.userId, {[id](std::string& sync) { removeFolderRecord(sync, id); },
                                      [id](VaultData& data) { removeFolder(data, id); }});
}

}  // namespace zandrel
