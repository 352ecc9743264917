/*
 * Gives the send actions the signed-in account and passes their accepted changes to the store.
 * Each change is a pair of patches, one for the stored sync text and one for the decrypted vault,
 * so both copies stay alike.
 */
#include "accounts/app_send_store.h"

#include <stdexcept>

#include "vault/stored_sync_patch.h"
#include "vault/vault_patch.h"

namespace zandrel {

SendOwner AppSendStore::currentOwner() const {
  // One snapshot supplies all three values, so they belong to the same account. The ring is null
  // while the vault is locked.
  const AppState state = store_.snapshot();
  if (!state.account) throw std::runtime_error("No account is signed in");
  return {state.account->userId, state.ring, state.account->serverUrl};
}

void AppSendStore::applyAcceptedSend(const std::string& userId, const Json& record, const SendView& send) {
  // The patches capture by value because the store keeps them and runs them again after this call
  // has returned.
  store_.applyAcceptedChange(userId, {[record](std::string& sync) { putSendRecord(sync, record); },
                                      [send](VaultData& data) { putSend(data, send); }});
}

void AppSendStore::applyDeletedSend(const std::string& userId, const std::string& id) {
  store_.applyAcceptedChange(userId, {[id](std::string& sync) { removeSendRecord(sync, id); },
                                      [id](VaultData& data) { removeSend(data, id); }});
}

}  // namespace zandrel
