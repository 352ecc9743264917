#pragma once
// The unlocked vault as the item commands read it. A command that arrives while the vault is
// locked (the page may still ask as it locks) gets an error answer rather than a missing vault.
#include <memory>
#include <string>

#include "accounts/app_store.h"
#include "accounts/reprompt_passes.h"
#include "vault/cipher_view.h"
#include "vault/vault_index.h"

namespace zandrel::host {

std::shared_ptr<const VaultIndex> unlockedVault(AppStore& store);

// A copy, so the item outlives a vault replaced while the command runs.
CipherView findItem(AppStore& store, const std::string& id);

// The same, for a command that hands out or changes the item's secrets: a protected item must
// have been unlocked with the master password first, whatever the page believes.
CipherView findRevealableItem(AppStore& store, const RepromptPasses& passes, const std::string& id);

}  // namespace zandrel::host
