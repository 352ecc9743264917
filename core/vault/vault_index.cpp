#include "vault/vault_index.h"

#include <algorithm>
#include <unordered_map>

#include "vault/cipher_summary.h"
#include "vault/parallel_for.h"

namespace zandrel {

namespace {

// For password, card number, card code and notes the row gets flags rather than the texts. The
// result must depend on nothing but the item and the server URL, since the constructor reuses rows
// when exactly those two are unchanged.
VaultRow rowOf(const CipherView& item, std::string_view serverUrl) {
  VaultRow row;
  row.id = item.id;
  row.name = item.name;
  row.type = item.type;
  row.subtitle = cipherSubtitle(item);
  row.favorite = item.favorite;
  row.organizationId = item.organizationId;
  row.folderId = item.folderId;
  row.deletedDate = item.deletedDate;
  row.hasAttachments = !item.attachments.empty();
  row.reprompt = item.reprompt;
  row.hasTotp = hasAuthenticatorKey(item);
  row.hasUsername = item.login && !item.login->username.empty();
  row.hasPassword = item.login && !item.login->password.empty();
  row.hasCardNumber = item.card && !item.card->number.empty();
  row.hasCardCode = item.card && !item.card->code.empty();
  row.hasNotes = !item.notes.empty();
  row.edit = item.edit;
  row.viewPassword = item.viewPassword;
  row.launchUri = launchableUri(item);
  if (row.launchUri && !serverUrl.empty()) row.iconUrl = iconUrl(serverUrl, *row.launchUri);
  row.decryptionFailed = item.decryptionFailed;
  return row;
}

template <class T>
nlohmann::ordered_json optionalJson(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

template <class Map>
nlohmann::ordered_json countMapJson(const Map& counts) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, count] : counts) {
    // JSON object keys are text, so the type numbers are written as strings: a count of 4 for type
    // 1 becomes "1": 4.
    if constexpr (std::is_same_v<typename Map::key_type, int>) {
      json[std::to_string(key)] = count;
    } else {
      json[key] = count;
    }
  }
  return json;
}

}  // namespace

VaultQuery parseVaultQuery(std::string_view scope, std::string_view filter, std::string_view search,
                           const VaultData& vault) {
  return {parseVaultScope(scope, vault), parseVaultFilter(filter), std::string(search)};
}

nlohmann::ordered_json toJson(const VaultRow& row) {
  return {{"id", row.id},
          {"name", row.name},
          {"type", static_cast<int>(row.type)},
          {"subtitle", row.subtitle},
          {"favorite", row.favorite},
          {"organizationId", optionalJson(row.organizationId)},
          {"folderId", optionalJson(row.folderId)},
          {"deletedDate", optionalJson(row.deletedDate)},
          {"hasAttachments", row.hasAttachments},
          {"reprompt", static_cast<int>(row.reprompt)},
          {"hasTotp", row.hasTotp},
          {"hasUsername", row.hasUsername},
          {"hasPassword", row.hasPassword},
          {"hasCardNumber", row.hasCardNumber},
          {"hasCardCode", row.hasCardCode},
          {"hasNotes", row.hasNotes},
          {"edit", row.edit},
          {"viewPassword", row.viewPassword},
          {"launchUri", optionalJson(row.launchUri)},
          {"iconUrl", optionalJson(row.iconUrl)},
          {"decryptionFailed", row.decryptionFailed}};
}

nlohmann::ordered_json toJson(const VaultCounts& counts) {
  return {
      {"vaults",
       {{"all", counts.allVaults}, {"mine", counts.myVault}, {"organizations", countMapJson(counts.organizations)}}},
      {"allItems", counts.allItems},
      {"favorites", counts.favorites},
      {"verificationCodes", counts.verificationCodes},
      {"types", countMapJson(counts.types)},
      {"folders", countMapJson(counts.folders)},
      {"noFolder", counts.noFolder},
      {"collections", countMapJson(counts.collections)},
      {"trash", counts.trash}};
}

VaultIndex::VaultIndex(std::shared_ptr<const VaultData> vault, std::string_view serverUrl, const VaultIndex* previous)
    : vault_(std::move(vault)), serverUrl_(serverUrl) {
  std::unordered_map<std::string_view, std::size_t> previousPlaces;
  if (previous && previous->serverUrl_ == serverUrl_) {
    const auto& before = previous->vault_->ciphers;
    previousPlaces.reserve(before.size());
    for (std::size_t index = 0; index < before.size(); ++index) previousPlaces.emplace(before[index].id, index);
  }
  const auto& ciphers = vault_->ciphers;
  entries_.resize(ciphers.size());
  parallelFor(ciphers.size(), [&](std::size_t, std::size_t index) {
    const CipherView& item = ciphers[index];
    if (auto place = previousPlaces.find(item.id); place != previousPlaces.end()) {
      if (previous->vault_->ciphers[place->second] == item) {
        entries_[index] = previous->entries_[place->second];
        return;
      }
    }
    entries_[index] = std::make_shared<const SearchEntry>(item);
  });
}

std::vector<std::size_t> VaultIndex::matching(const VaultQuery& query) const {
  const std::string needle = normalizeSearchText(query.search);
  const auto& ciphers = vault_->ciphers;
  std::vector<std::size_t> positions;
  for (std::size_t index = 0; index < ciphers.size(); ++index) {
    const CipherView& item = ciphers[index];
    if (inScope(item, query.scope) && matchesFilter(item, query.filter) && entries_[index]->matches(item, needle)) {
      positions.push_back(index);
    }
  }
  return positions;
}

std::vector<VaultRow> VaultIndex::list(const VaultQuery& query) const {
  std::vector<VaultRow> rows;
  for (std::size_t index : matching(query)) rows.push_back(row(index));
  return rows;
}

VaultRow VaultIndex::row(std::size_t position) const { return rowOf(vault_->ciphers.at(position), serverUrl_); }

// The per-vault figures ignore the scope, while all the others respect it. Trashed items count
// only under trash.
VaultCounts VaultIndex::counts(const VaultScope& scope) const {
  VaultCounts counts;
  // Starting at zero makes known organisations, folders and collections appear even when they hold
  // no items.
  for (const auto& organization : vault_->organizations) counts.organizations[organization.id] = 0;
  for (const auto& folder : vault_->folders) counts.folders[folder.id] = 0;
  for (const auto& collection : vault_->collections) counts.collections[collection.id] = 0;
  std::unordered_map<std::string_view, int> folders;
  std::unordered_map<std::string_view, int> collections;
  for (const CipherView& item : vault_->ciphers) {
    if (!item.inTrash()) {
      ++counts.allVaults;
      if (!item.organizationId) {
        ++counts.myVault;
      } else if (auto organization = counts.organizations.find(*item.organizationId);
                 organization != counts.organizations.end()) {
        ++organization->second;
      }
    }
    if (!inScope(item, scope)) continue;
    if (item.inTrash()) {
      ++counts.trash;
      continue;
    }
    ++counts.allItems;
    counts.favorites += item.favorite ? 1 : 0;
    counts.verificationCodes += hasAuthenticatorKey(item) ? 1 : 0;
    ++counts.types[static_cast<int>(item.type)];
    // A folder id the vault does not know is counted in the temporary map and dropped at the end;
    // it does not add to noFolder.
    if (item.folderId) {
      ++folders[*item.folderId];
    } else {
      ++counts.noFolder;
    }
    // An item in two collections adds to both, so these counts can sum to more than allItems.
    for (const auto& collectionId : item.collectionIds) ++collections[collectionId];
  }
  for (auto& [id, count] : counts.folders) count = folders.count(id) ? folders[id] : 0;
  for (auto& [id, count] : counts.collections) count = collections.count(id) ? collections[id] : 0;
  return counts;
}

}  // namespace zandrel
