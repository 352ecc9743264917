/*
 * Each lookup starts from one snapshot of the store, so the status checked and the vault returned
 * belong together, and a failed lookup throws instead of returning an empty result.
 */
#include "commands/vault_access.h"

#include <stdexcept>

namespace zandrel::host {

std::shared_ptr<const VaultIndex> unlockedVault(AppStore& store) {
  AppState state = store.snapshot();
  if (state.status != status::Unlocked || !state.vault) throw std::runtime_error("Vault is locked");
  return state.vault;
}

CipherView findItem(AppStore& store, const std::string& id) {
  // Held in a local so the index stays alive until the item behind the raw pointer is copied.
  auto vault = unlockedVault(store);
  const CipherView* item = vault->vault().findCipher(id);
  if (!item) throw std::runtime_error("Item not found");
  return *item;
}

CipherView findRevealableItem(AppStore& store, const RepromptPasses& passes, const std::string& id) {
  CipherView item = findItem(store, id);
  passes.require(item);
  return item;
}

}  // namespace zandrel::host
