#pragma once
// What the item view shows of one item. The display form carries everything the view draws except
// the secrets a row keeps masked (password, card number and code, private key, hidden fields, old
// passwords, the authenticator key): those are marked present and handed over one at a time, only
// when the user asks to see or copy one.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "vault/vault_data.h"

namespace zandrel {

// The item's page form with its masked secrets left out, plus the names the view needs resolved:
// the first launchable website, the owning organisation, the folder (null when it no longer exists), the collections
// that exist, and the organisations and collections the move and collection dialogs offer.
nlohmann::ordered_json itemDisplayJson(const VaultData& vault, const CipherView& item);

// A masked secret by name: "password", "cardNumber", "cardCode", "sshPrivateKey", "field:<index>"
// (a hidden custom field) or "history:<index>" (an old password). Password, hidden fields and old
// passwords are refused when the item's `viewPassword` is false. Throws std::invalid_argument for
// a name that names nothing.
std::string itemSecret(const CipherView& item, std::string_view name);

}  // namespace zandrel
