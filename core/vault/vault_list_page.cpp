#include "vault/vault_list_page.h"

#include <algorithm>

namespace zandrel {

namespace {

bool hasSearchText(const VaultQuery& query) { return !query.search.empty(); }

nlohmann::ordered_json namedList(const auto& records, const auto& describe) {
  auto list = nlohmann::ordered_json::array();
  for (const auto& record : records) list.push_back(describe(record));
  return list;
}

}  // namespace

std::string vaultListTitle(const VaultQuery& query, const VaultData& vault) {
  if (!query.filter && !hasSearchText(query) && query.scope.kind != VaultScopeKind::All) {
    return scopeDisplayName(query.scope, vault);
  }
  if (hasSearchText(query)) return "Search";
  return filterTitle(query.filter, vault);
}

nlohmann::ordered_json vaultListPage(const VaultIndex& index, const VaultQuery& query, std::size_t offset,
                                     std::size_t limit) {
  const std::vector<std::size_t> listed = index.matching(query);
  const std::size_t first = std::min(offset, listed.size());
  const std::size_t last = first + std::min(limit, listed.size() - first);
  auto rows = nlohmann::ordered_json::array();
  for (std::size_t position = first; position < last; ++position) rows.push_back(toJson(index.row(listed[position])));
  return {{"total", listed.size()},
          {"offset", first},
          {"rows", std::move(rows)},
          {"scope", scopeText(query.scope)},
          {"filter", query.filter ? nlohmann::ordered_json(query.filter->text) : nlohmann::ordered_json(nullptr)},
          {"title", vaultListTitle(query, index.vault())},
          {"filterTitle", filterTitle(query.filter, index.vault())},
          {"scopeName", scopeDisplayName(query.scope, index.vault())}};
}

nlohmann::ordered_json vaultSidebar(const VaultIndex& index, const VaultScope& scope) {
  const VaultData& vault = index.vault();
  return {
      {"scope", scopeText(scope)},
      {"scopeName", scopeDisplayName(scope, vault)},
      {"itemCount", vault.ciphers.size()},
      {"counts", toJson(index.counts(scope))},
      {"organizations", namedList(vault.organizations,
                                  [](const OrganizationView& organization) {
                                    return nlohmann::ordered_json{{"id", organization.id}, {"name", organization.name}};
                                  })},
      {"folders", namedList(vault.folders,
                            [](const FolderView& folder) {
                              return nlohmann::ordered_json{{"id", folder.id}, {"name", folder.name}};
                            })},
      {"collections", namedList(vault.collections, [](const CollectionView& collection) {
         return nlohmann::ordered_json{
             {"id", collection.id}, {"name", collection.name}, {"organizationId", collection.organizationId}};
       })}};
}

}  // namespace zandrel
