/*
 * Carries out changes to vault items by sending each to the server first and updating the local
 * copies only afterwards. Saving, deleting, restoring and marking a favourite hand the store a
 * pair of edits, one for the stored sync text and one for the vault data, which must describe the
 * same change. Moving to an organization and changing collections run a sync instead. If the
 * server call throws, neither copy has been touched.
 */
#include "vault/vault_actions.h"

#include <chrono>
#include <stdexcept>

#include "api/answer_text.h"
#include "api/ciphers.h"
#include "generators/generator_history.h"
#include "vault/cipher_decryption.h"
#include "vault/cipher_encryption.h"
#include "vault/password_history.h"
#include "vault/stored_sync_patch.h"
#include "vault/vault_patch.h"

namespace zandrel {

namespace {

// Missing and empty count the same, so an item whose organization id is "" is created as a
// personal one.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

// ---- shared steps ----------------------------------------------------------------------------

VaultActions::Owner VaultActions::unlockedOwner() const {
  Owner owner = store_.currentOwner();
  // Callers dereference the ring without a check of their own, so a locked vault has to stop here,
  // before any request is made.
  if (!owner.ring) throw std::runtime_error("Vault is locked");
  return owner;
}

std::string VaultActions::now() const {
  // The same fixed-width UTC form every other date of the client is written in.
  return historyDate(std::chrono::system_clock::time_point(std::chrono::milliseconds(store_.clock().nowMs())));
}

// An answer without an id cannot be put in place of anything; storing it would only damage the
// stored answer, so the change shows with the next sync instead.
std::string VaultActions::savedRecordId(const Json& answer) { return requiredAnswerText(answer, "id"); }

// ---- items -----------------------------------------------------------------------------------

CipherView VaultActions::saveCipher(const CipherView& view, const std::vector<std::string>& collectionIds) {
  // Taken once before the request, so the keys, the stored item and the later local edits all
  // belong to the same owner.
  const Owner owner = unlockedOwner();
  const KeyRing& ring = *owner.ring;
  // An empty id marks a new item, which has no earlier form and so gains no history. Otherwise the
  // vault still holds the item as it was before this edit, which is why the lookup comes before
  // the local update.
  const CipherView* stored = view.id.empty() ? nullptr : owner.vault->vault().findCipher(view.id);
  const Json request = encryptCipher(updatePasswordHistory(view, stored, now()), ring);

  ApiClient& api = store_.api();
  Json answer;
  // The id is tested first, so an existing organization item is updated, not created again.
  // `collectionIds` matters only when an organization item is created.
  if (!view.id.empty()) {
    answer = api::updateCipher(api, view.id, request);
  } else if (hasText(view.organizationId)) {
    answer = api::createOrganizationCipher(api, request, collectionIds);
  } else {
    answer = api::createCipher(api, request);
  }
  // Called only for its check, and ahead of applyAccepted, so that an answer without an id reaches
  // neither copy.
  savedRecordId(answer);

  // The vault and the caller get the server's answer decrypted, not the view that was sent, so a
  // new item carries the id the server gave it.
  CipherView saved = decryptCipher(answer.dump(), ring);
  // The edits capture copies, so they do not depend on this method's locals. The stored text takes
  // the encrypted answer, the vault data the decrypted item.
  store_.applyAccepted(owner.userId, {[answer](std::string& sync) { putCipherRecord(sync, answer); },
                                      [saved](VaultData& data) { putCipher(data, saved); }});
  return saved;
}

void VaultActions::moveToOrganization(const CipherView& view, const std::string& organizationId,
                                      const std::vector<std::string>& collectionIds) {
  const Owner owner = unlockedOwner();
  // Contents encrypted directly under the old item key would stay under a key the organisation's
  // members never get: the files would be lost to everyone after the move.
  for (const AttachmentView& attachment : view.attachments) {
    if (!hasText(attachment.key)) {
      throw std::runtime_error(
          "This item has attachments without their own key, which cannot be moved to an organization.");
    }
  }
  // Key and folder are cleared on a copy, so the caller's view is unchanged even if the request
  // fails.
  CipherView moved = view;
  moved.organizationId = organizationId;
  moved.key.reset();
  moved.folderId.reset();
  api::shareCipher(store_.api(), view.id, encryptCipher(moved, *owner.ring), collectionIds);
  store_.syncSilently();
}

void VaultActions::updateCollections(const CipherView& view, const std::vector<std::string>& collectionIds) {
  // Only ids are sent and nothing is encrypted, so this does not ask for an unlocked vault.
  api::updateCipherCollections(store_.api(), view.id, collectionIds);
  store_.syncSilently();
}

void VaultActions::deleteCipher(const std::string& id, bool permanent) {
  const Owner owner = store_.currentOwner();
  if (permanent) {
    api::deleteCipherPermanently(store_.api(), id);
    store_.applyAccepted(owner.userId, {[id](std::string& sync) { removeCipherRecord(sync, id); },
                                        [id](VaultData& data) { removeCipher(data, id); }});
    return;
  }
  api::softDeleteCipher(store_.api(), id);
  // Read once, after the server accepted, so both copies get the same date. It comes from the
  // client's clock and stands until a sync brings the server's own.
  const std::string deletedDate = now();
  store_.applyAccepted(
      owner.userId,
      {[id, deletedDate](std::string& sync) { setCipherRecordMember(sync, id, "deletedDate", deletedDate); },
       [id, deletedDate](VaultData& data) { setCipherDeletedDate(data, id, deletedDate); }});
}

void VaultActions::restoreCipher(const std::string& id) {
  const Owner owner = store_.currentOwner();
  api::restoreCipher(store_.api(), id);
  // Not deleted is a null in the stored text, where the member stays, and an empty optional in the
  // vault data.
  store_.applyAccepted(owner.userId,
                       {[id](std::string& sync) { setCipherRecordMember(sync, id, "deletedDate", nullptr); },
                        [id](VaultData& data) { setCipherDeletedDate(data, id, std::nullopt); }});
}

void VaultActions::toggleFavorite(const CipherView& view) {
  const Owner owner = store_.currentOwner();
  // Worked out once from the view passed in, so the request and both copies agree. The folder id
  // goes along unchanged in the same request.
  const bool favorite = !view.favorite;
  api::updateCipherPartial(store_.api(), view.id, view.folderId, favorite);
  store_.applyAccepted(
      owner.userId,
      {[id = view.id, favorite](std::string& sync) { setCipherRecordMember(sync, id, "favorite", favorite); },
       [id = view.id, favorite](VaultData& data) { setCipherFavorite(data, id, favorite); }});
}

}  // namespace zandrel
