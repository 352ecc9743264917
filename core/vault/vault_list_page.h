#pragma once
// The vault screen's answers in their page form: one slice of the listed rows with the list
// header's texts, and the sidebar's entries with their counts. The page asks for the rows it
// draws (plus a margin) by position, so it never holds the whole list.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "vault/vault_index.h"

namespace zandrel {

// The list header's title: the scope's name without filter and search in a scope other than
// "all"; "Search" while there is search text; else the filter's title.
std::string vaultListTitle(const VaultQuery& query, const VaultData& vault);

// {total, offset, rows: the listed rows from `offset`, at most `limit`, scope, filter (the text
// form in force, or null), title, filterTitle (for the search box), scopeName}.
nlohmann::ordered_json vaultListPage(const VaultIndex& index, const VaultQuery& query, std::size_t offset,
                                     std::size_t limit);

// {scope, scopeName, itemCount (every item, trash included), counts, organizations, folders,
// collections}: every name the sidebar, the overview and the switch menu show, in vault order.
nlohmann::ordered_json vaultSidebar(const VaultIndex& index, const VaultScope& scope);

}  // namespace zandrel
