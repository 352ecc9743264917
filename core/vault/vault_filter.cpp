/*
 * Converts the scope and filter between their text forms and their structs, decides which items
 * they let through, and names them for display. Ids are not checked against the vault when a
 * filter is parsed, so the titles fall back to a general word when an id is not found. Scope and
 * filter are independent tests; a caller that wants both must apply both.
 */
#include "vault/vault_filter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "vault/cipher_summary.h"

namespace zandrel {

namespace {

// The number after "type:", read as a decimal number (surrounding white space allowed).
std::optional<int> parseTypeNumber(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  double number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be consumed, so "1x" and an empty argument give none.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Only whole numbers pass: "1.0" gives 1, "1.5" gives none. The limit of 1e9 keeps the cast
  // within int and also rejects infinity; NaN fails the floor comparison because it is unequal to
  // itself.
  if (number != std::floor(number) || std::fabs(number) > 1e9) return std::nullopt;
  return static_cast<int>(number);
}

std::string_view organizationName(const VaultData& vault, std::string_view id) {
  const OrganizationView* organization = vault.findOrganization(id);
  return organization ? std::string_view(organization->name) : std::string_view("Organization");
}

}  // namespace

VaultScope parseVaultScope(std::string_view text, const VaultData& vault) {
  if (text == "mine") return {VaultScopeKind::Mine, {}};
  // The fixed words are tested before ids, so they keep their meaning whatever ids the vault has.
  if (text != "all" && vault.findOrganization(text) != nullptr)
    return {VaultScopeKind::Organization, std::string(text)};
  return {};
}

std::string scopeText(const VaultScope& scope) {
  switch (scope.kind) {
    case VaultScopeKind::Mine:
      return "mine";
    case VaultScopeKind::Organization:
      return scope.organizationId;
    case VaultScopeKind::All:
      break;
  }
  return "all";
}

bool inScope(const CipherView& item, const VaultScope& scope) {
  switch (scope.kind) {
    case VaultScopeKind::Mine:
      return !item.organizationId;
    case VaultScopeKind::Organization:
      // An empty optional never equals a string, so personal items fall outside every organisation
      // scope.
      return item.organizationId == scope.organizationId;
    case VaultScopeKind::All:
      break;
  }
  return true;
}

std::string scopeDisplayName(const VaultScope& scope, const VaultData& vault) {
  switch (scope.kind) {
    case VaultScopeKind::Mine:
      return "My vault";
    case VaultScopeKind::Organization:
      return std::string(organizationName(vault, scope.organizationId));
    case VaultScopeKind::All:
      break;
  }
  return "All vaults";
}

std::optional<VaultFilter> parseVaultFilter(std::string_view text) {
  VaultFilter filter;
  filter.text = std::string(text);
  if (text == "all") return filter;
  // The comma operator sets the kind and then returns the filter, whose text was filled in above.
  if (text == "favorites") return filter.kind = VaultFilterKind::Favorites, filter;
  if (text == "totp") return filter.kind = VaultFilterKind::Totp, filter;
  if (text == "trash") return filter.kind = VaultFilterKind::Trash, filter;
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view prefix = text.substr(0, colon);
  const std::string_view argument = text.substr(colon + 1);
  if (prefix == "type") {
    filter.kind = VaultFilterKind::Type;
    // An unreadable number still yields a Type filter, so "type:abc" lists nothing, whereas
    // "kind:1" is no filter and lists everything outside the trash.
    filter.type = parseTypeNumber(argument);
  } else if (prefix == "folder") {
    filter.kind = VaultFilterKind::Folder;
    if (argument != "none") filter.id = std::string(argument);
  } else if (prefix == "collection") {
    filter.kind = VaultFilterKind::Collection;
    filter.id = std::string(argument);
  } else if (prefix == "org") {
    filter.kind = VaultFilterKind::Organization;
    if (argument != "mine") filter.id = std::string(argument);
  } else {
    return std::nullopt;
  }
  return filter;
}

// The text is built first because the id is moved from in the return; without an id it is
// "folder:none", which parseVaultFilter reads back to the same filter.
VaultFilter folderFilter(std::optional<std::string> folderId) {
  std::string text = "folder:" + folderId.value_or("none");
  return {VaultFilterKind::Folder, std::nullopt, std::move(folderId), std::move(text)};
}

VaultFilter collectionFilter(std::string collectionId) {
  std::string text = "collection:" + collectionId;
  return {VaultFilterKind::Collection, std::nullopt, std::move(collectionId), std::move(text)};
}

VaultFilter typeFilter(CipherType type) {
  const int number = static_cast<int>(type);
  return {VaultFilterKind::Type, number, std::nullopt, "type:" + std::to_string(number)};
}

bool matchesFilter(const CipherView& item, const std::optional<VaultFilter>& filter) {
  // Trash must be decided first: the next line drops trashed items for all other filters.
  if (filter && filter->kind == VaultFilterKind::Trash) return item.inTrash();
  if (item.inTrash()) return false;
  if (!filter) return true;
  switch (filter->kind) {
    case VaultFilterKind::All:
    case VaultFilterKind::Trash:
      return true;
    case VaultFilterKind::Favorites:
      return item.favorite;
    case VaultFilterKind::Totp:
      return hasAuthenticatorKey(item);
    case VaultFilterKind::Type:
      // Compares plain numbers, so a type without a named member can be filtered as well.
      return filter->type && static_cast<int>(item.type) == *filter->type;
    case VaultFilterKind::Folder:
      // Two empty optionals are equal, so "folder:none" finds the items without a folder; the
      // Organization case below finds personal items for "org:mine" in the same way.
      return item.folderId == filter->id;
    case VaultFilterKind::Collection:
      return filter->id &&
             std::find(item.collectionIds.begin(), item.collectionIds.end(), *filter->id) != item.collectionIds.end();
    case VaultFilterKind::Organization:
      return item.organizationId == filter->id;
  }
  return false;
}

std::string filterTitle(const std::optional<VaultFilter>& filter, const VaultData& vault) {
  if (!filter) return "Vault";
  switch (filter->kind) {
    case VaultFilterKind::All:
      return "All items";
    case VaultFilterKind::Favorites:
      return "Favorites";
    case VaultFilterKind::Totp:
      return "Verification codes";
    case VaultFilterKind::Trash:
      return "Trash";
    case VaultFilterKind::Type: {
      // The number may name no known type; the labels are then null and the title falls back.
      const CipherTypeLabels* labels =
          filter->type ? cipherTypeLabels(static_cast<CipherType>(*filter->type)) : nullptr;
      return labels ? std::string(labels->pluralLabel) : "Items";
    }
    case VaultFilterKind::Folder: {
      if (!filter->id) return "No folder";
      const FolderView* folder = vault.findFolder(*filter->id);
      return folder ? folder->name : "Folder";
    }
    case VaultFilterKind::Collection: {
      const CollectionView* collection = filter->id ? vault.findCollection(*filter->id) : nullptr;
      return collection ? collection->name : "Collection";
    }
    case VaultFilterKind::Organization:
      return filter->id ? std::string(organizationName(vault, *filter->id)) : "My vault";
  }
  return "Vault";
}

}  // namespace zandrel
