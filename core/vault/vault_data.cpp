/*
 * Looks up entries of the vault by id, compares two vaults while ignoring attachment links, and
 * turns a vault into JSON. Lookups scan from the front, since the lists are ordered by name and
 * not by id. The whole-vault toJson sends each of the five lists through listJson, which picks the
 * toJson overload for the entry type.
 */
#include "vault/vault_data.h"

#include <algorithm>

namespace zandrel {

namespace {

template <class List>
auto findById(const List& list, std::string_view id) -> const typename List::value_type* {
  auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.id == id; });
  // The pointer leads into the list itself, so it is good only until that vector is changed or
  // destroyed. An unknown id gives null, and of several equal ids the first wins.
  return found == list.end() ? nullptr : &*found;
}

template <class List>
nlohmann::ordered_json listJson(const List& list) {
  // Starting from an explicit array makes an empty list come out as [] and not as null.
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (const auto& entry : list) json.push_back(toJson(entry));
  return json;
}

bool sameItemApartFromDownloadLinks(const CipherView& a, const CipherView& b) {
  // Has to come first: the loop below indexes both attachment lists by the count of `a`.
  if (a.attachments.size() != b.attachments.size()) return false;
  // With no links to even out, the copy of the whole item is spared.
  if (a.attachments.empty()) return a == b;
  CipherView linked = b;
  // Attachments are paired by position, so the same two in swapped order count as a difference.
  for (std::size_t index = 0; index < a.attachments.size(); ++index)
    linked.attachments[index].url = a.attachments[index].url;
  return a == linked;
}

}  // namespace

bool sameApartFromDownloadLinks(const VaultData& a, const VaultData& b) {
  // The four-iterator form of std::equal also compares lengths, so 3 items against 2 give false
  // without reading past the shorter list.
  return a.folders == b.folders && a.collections == b.collections && a.organizations == b.organizations &&
         a.sends == b.sends &&
         std::equal(a.ciphers.begin(), a.ciphers.end(), b.ciphers.begin(), b.ciphers.end(),
                    sameItemApartFromDownloadLinks);
}

const CipherView* VaultData::findCipher(std::string_view id) const { return findById(ciphers, id); }
const FolderView* VaultData::findFolder(std::string_view id) const { return findById(folders, id); }
const CollectionView* VaultData::findCollection(std::string_view id) const { return findById(collections, id); }
const OrganizationView* VaultData::findOrganization(std::string_view id) const { return findById(organizations, id); }

nlohmann::ordered_json toJson(const FolderView& folder) {
  return {{"id", folder.id}, {"name", folder.name}, {"revisionDate", folder.revisionDate}};
}

nlohmann::ordered_json toJson(const CollectionView& collection) {
  return {{"id", collection.id},
          {"organizationId", collection.organizationId},
          {"name", collection.name},
          {"readOnly", collection.readOnly},
          {"hidePasswords", collection.hidePasswords},
          {"manage", collection.manage}};
}

nlohmann::ordered_json toJson(const OrganizationView& organization) {
  return {{"id", organization.id},
          {"name", organization.name},
          {"enabled", organization.enabled},
          {"type", static_cast<int>(organization.type)}};
}

nlohmann::ordered_json toJson(const VaultData& vault) {
  return {{"ciphers", listJson(vault.ciphers)},
          {"folders", listJson(vault.folders)},
          {"collections", listJson(vault.collections)},
          {"organizations", listJson(vault.organizations)},
          {"sends", listJson(vault.sends)}};
}

}  // namespace zandrel
