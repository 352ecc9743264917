#pragma once
// Where the item form starts: an existing item to edit, a copy of one (a clone), or a new item
// preset from the vault screen's filter.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vault/vault_data.h"

namespace zandrel {

struct ItemFormRequest {
  std::string id;     // edit this item
  std::string clone;  // else copy this one, when it exists
  int type = 1;       // else a new item of this type (outside the known types: a login)
  std::optional<std::string> folderId;
  std::optional<std::string> organizationId;
  std::optional<std::string> collectionId;  // ticked, and its organisation owns the new item
};

struct ItemFormStart {
  CipherView item;
  std::vector<std::string> collectionIds;  // ticked when the form opens
};

// None when the item to edit does not exist. `defaultUriMatch` is the match a new login's first
// website starts with.
std::optional<ItemFormStart> startItemForm(const VaultData& vault, const ItemFormRequest& request,
                                           std::optional<int> defaultUriMatch);

// A copy of `source` saved as a new item: without id, dates, item key, attachments, history or
// passkey.
CipherView cloneOf(const CipherView& source);

// The owners, folders and writable collections the form offers, by name.
nlohmann::ordered_json itemFormChoices(const VaultData& vault);

}  // namespace zandrel
