#pragma once
// The vault screen's state as it stands in the address: which vaults it considers (the scope,
// parameter `v`) and which filter applies (parameter `f`), with their text forms and titles.
#include <optional>
#include <string>
#include <string_view>

#include "vault/vault_data.h"

namespace zandrel {

enum class VaultScopeKind { All, Mine, Organization };

struct VaultScope {
  VaultScopeKind kind = VaultScopeKind::All;
  std::string organizationId;  // for Organization
};

// "all", "mine" or the id of an organisation in the vault; anything else counts as "all".
VaultScope parseVaultScope(std::string_view text, const VaultData& vault);
std::string scopeText(const VaultScope& scope);
bool inScope(const CipherView& item, const VaultScope& scope);
// "All vaults", "My vault", or the organisation's name ("Organization" when it is not in the vault).
std::string scopeDisplayName(const VaultScope& scope, const VaultData& vault);

enum class VaultFilterKind { All, Favorites, Totp, Trash, Type, Folder, Collection, Organization };

struct VaultFilter {
  VaultFilterKind kind = VaultFilterKind::All;
  // Type: the number after "type:"; none when that is not a number, which matches no item.
  std::optional<int> type;
  // Folder, Collection, Organization: the id; none for "folder:none" and "org:mine".
  std::optional<std::string> id;
  // The text form the filter was read from (or would be written as).
  std::string text;
};

// None (no filter) for a text that fits no filter form.
std::optional<VaultFilter> parseVaultFilter(std::string_view text);
VaultFilter folderFilter(std::optional<std::string> folderId);
VaultFilter collectionFilter(std::string collectionId);
VaultFilter typeFilter(CipherType type);

// Without a filter an item matches when it is not in the trash.
bool matchesFilter(const CipherView& item, const std::optional<VaultFilter>& filter);
// "Vault" without a filter.
std::string filterTitle(const std::optional<VaultFilter>& filter, const VaultData& vault);

}  // namespace zandrel
