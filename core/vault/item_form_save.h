#pragma once
// Saving the item form: the same steps for the window and the terminal.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vault/vault_actions.h"
#include "vault/vault_store.h"

namespace zandrel {

// Checks the form (a new item of an unknown type, then the first problem is thrown as std::runtime_error with its
// message, before anything is sent), lays it over the item as stored, saves it through `saveCipher` and, for an edited
// organisation item whose ticked collections changed, updates them. Gives the saved item.
CipherView saveItemForm(VaultStore& store, VaultActions& actions, const nlohmann::json& form,
                        const std::vector<std::string>& collectionIds);

}  // namespace zandrel
