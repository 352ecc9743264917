/*
 * Takes owner id, key ring and vault from one snapshot, so the three belong to the same moment;
 * throws when no account is signed in.
 */
#include "accounts/app_transfer_store.h"

#include <stdexcept>

namespace zandrel {

VaultOwner AppTransferStore::currentOwner() const {
  const AppState state = store_.snapshot();
  if (!state.account) throw std::runtime_error("No account is signed in");
  return {state.account->userId, state.ring, state.vault};
}

}  // namespace zandrel
