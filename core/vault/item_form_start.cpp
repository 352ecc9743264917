/*
 * Builds what the item form holds when it opens, plus the lists it offers to choose from.
 * startItemForm tries the request's parts in order: an id to edit, then a clone source, then a new
 * item. An unknown id ends with no form, while an unknown clone source falls through to the new
 * item. The vault is only read here, and the start holds its own CipherView.
 */
#include "vault/item_form_start.h"

namespace zandrel {

using nlohmann::ordered_json;

namespace {

// The bounds rest on Login and SshKey being the lowest and highest types; a type outside them
// opens as the fallback, so 9 gives a login.
CipherType knownTypeOr(int type, CipherType fallback) {
  return type >= static_cast<int>(CipherType::Login) && type <= static_cast<int>(CipherType::SshKey)
             ? static_cast<CipherType>(type)
             : fallback;
}

// The range is checked before the cast, so a missing, negative or too large number becomes no
// match setting.
std::optional<UriMatchType> matchOf(std::optional<int> match) {
  if (!match || *match < 0 || *match > static_cast<int>(UriMatchType::Never)) return std::nullopt;
  return static_cast<UriMatchType>(*match);
}

// A collection that is not in the vault cannot lend its organisation, and then no organisation
// given beside it counts either.
ItemFormStart newItem(const VaultData& vault, const ItemFormRequest& request, std::optional<int> defaultUriMatch) {
  ItemFormStart start{newCipherView(knownTypeOr(request.type, CipherType::Login), request.folderId), {}};
  if (request.collectionId) {
    start.collectionIds.push_back(*request.collectionId);
    if (const CollectionView* collection = vault.findCollection(*request.collectionId))
      start.item.organizationId = collection->organizationId;
  } else {
    start.item.organizationId = request.organizationId;
  }
  if (start.item.login) {
    for (LoginUriView& uri : start.item.login->uris) uri.match = matchOf(defaultUriMatch);
  }
  return start;
}

}  // namespace

CipherView cloneOf(const CipherView& source) {
  CipherView copy = source;
  copy.id.clear();
  copy.name += " - Clone";
  copy.attachments.clear();
  // Without an item key, cipherKey falls back to the owner key.
  copy.key.reset();
  copy.revisionDate.clear();
  copy.creationDate.clear();
  copy.passwordHistory.clear();
  copy.deletedDate.reset();
  // Passkey data never leaves the core, so a copy cannot carry the passkey along.
  if (copy.login) copy.login->hasPasskey = false;
  return copy;
}

std::optional<ItemFormStart> startItemForm(const VaultData& vault, const ItemFormRequest& request,
                                           std::optional<int> defaultUriMatch) {
  if (!request.id.empty()) {
    const CipherView* item = vault.findCipher(request.id);
    if (!item) return std::nullopt;
    return ItemFormStart{*item, item->collectionIds};
  }
  // An empty clone id skips the lookup; that case and a missing source both reach newItem.
  if (const CipherView* source = request.clone.empty() ? nullptr : vault.findCipher(request.clone)) {
    // The source's own collections are not ticked; only the requested one is.
    ItemFormStart start{cloneOf(*source), {}};
    if (request.collectionId) start.collectionIds.push_back(*request.collectionId);
    return start;
  }
  return newItem(vault, request, defaultUriMatch);
}

ordered_json itemFormChoices(const VaultData& vault) {
  // Made as an array from the start, so an empty vault gives [] and not null.
  ordered_json organizations = ordered_json::array();
  for (const auto& organization : vault.organizations)
    organizations.push_back({{"id", organization.id}, {"name", organization.name}});
  ordered_json folders = ordered_json::array();
  for (const auto& folder : vault.folders) folders.push_back({{"id", folder.id}, {"name", folder.name}});
  ordered_json collections = ordered_json::array();
  for (const auto& collection : vault.collections) {
    if (collection.readOnly) continue;
    collections.push_back(
        {{"id", collection.id}, {"name", collection.name}, {"organizationId", collection.organizationId}});
  }
  return {{"organizations", std::move(organizations)},
          {"folders", std::move(folders)},
          {"collections", std::move(collections)}};
}

}  // namespace zandrel
