#pragma once
// The item form's working copy. The page edits only what the form shows; everything else an item
// carries (passkeys, attachments and their keys, the item key, the password history, identity keys
// a newer client wrote) stays in the core and is kept by laying the edited fields over the item as
// stored.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vault/cipher_view.h"

namespace zandrel {

// What the form edits of `item`. Where the item may not show its password (`viewPassword` false),
// the password and the hidden fields' values are left out (null): the page can neither show nor
// copy them, and applying the form keeps them as stored.
nlohmann::ordered_json itemFormJson(const CipherView& item);

// `base` (the item as stored, or the empty item a new one starts from) with the form's fields
// written over it. On an existing item the owner and type stay as stored: moving an item into an
// organisation is its own action. Throws std::invalid_argument for a form that is not an object.
CipherView applyItemForm(const CipherView& base, const nlohmann::json& form);

// The first reason the item cannot be saved as it stands, or none. A new organisation item must
// go into at least one collection.
std::optional<std::string> itemFormProblem(const CipherView& item, const std::vector<std::string>& collectionIds);

// Whether saving an edited organisation item also changes its collections: only when some are
// ticked and they differ from the stored ones as sets. Unticking all changes nothing.
bool collectionsChanged(const CipherView& stored, const std::vector<std::string>& collectionIds);

}  // namespace zandrel
