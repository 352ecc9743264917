/*
 * Builds the JSON the item view draws and hands out single secrets on request. `itemDisplayJson`
 * starts from the full `toJson` form, takes the secrets out or turns them into flags, then adds
 * names looked up in the vault. `itemSecret` reads the item directly. The two share positions: the
 * index in "field:<index>" or "history:<index>" is the place of the entry in the lists built here,
 * so those lists must keep one entry per stored record, in stored order.
 */
#include "vault/item_display.h"

#include <charconv>
#include <stdexcept>

#include "vault/cipher_summary.h"

namespace zandrel {
namespace {

using nlohmann::ordered_json;

// Works for any record with a `name`; a null pointer, from a lookup that failed or was not made,
// becomes JSON null.
ordered_json nameOrNull(const auto* record) { return record ? ordered_json(record->name) : ordered_json(nullptr); }

// Replaces a secret member by a flag telling whether it holds anything.
void maskMember(ordered_json& record, const char* member, const char* flag) {
  // `value` throws on anything but an object, so a sub-record the item does not have must stop
  // here.
  if (!record.is_object()) return;
  // The flag has to be computed before the erase, as it reads the member. A missing member counts
  // as empty.
  record[flag] = !record.value(member, std::string()).empty();
  record.erase(member);
}

// A hidden field "1234" leaves as value "" with `hasValue` true, while an empty one has `hasValue`
// false, so the view can tell them apart without the text.
ordered_json maskedFields(const CipherView& item) {
  ordered_json fields = ordered_json::array();
  for (const auto& field : item.fields) {
    const bool hidden = field.type == FieldType::Hidden;
    fields.push_back({{"name", field.name},
                      {"value", hidden ? std::string() : field.value},
                      {"hasValue", !field.value.empty()},
                      {"type", static_cast<int>(field.type)},
                      {"linkedId", field.linkedId ? ordered_json(*field.linkedId) : ordered_json(nullptr)}});
  }
  return fields;
}

ordered_json historyDates(const CipherView& item) {
  ordered_json dates = ordered_json::array();
  for (const auto& entry : item.passwordHistory) dates.push_back(entry.lastUsedDate);
  return dates;
}

ordered_json itemCollections(const VaultData& vault, const CipherView& item) {
  ordered_json collections = ordered_json::array();
  for (const auto& id : item.collectionIds) {
    // Ids the vault does not know are skipped, so the list may be shorter than `collectionIds`.
    if (const auto* collection = vault.findCollection(id))
      collections.push_back({{"id", id}, {"name", collection->name}});
  }
  return collections;
}

ordered_json organizationChoices(const VaultData& vault) {
  ordered_json organizations = ordered_json::array();
  for (const auto& organization : vault.organizations) {
    organizations.push_back({{"id", organization.id}, {"name", organization.name}});
  }
  return organizations;
}

ordered_json collectionChoices(const VaultData& vault) {
  ordered_json collections = ordered_json::array();
  for (const auto& collection : vault.collections) {
    collections.push_back({{"id", collection.id},
                           {"organizationId", collection.organizationId},
                           {"name", collection.name},
                           {"readOnly", collection.readOnly}});
  }
  return collections;
}

// The whole rest of the name must be a decimal number: "field:12" gives 12, while "field:",
// "field:-1", "field:1x" and a number too large for the type throw. The caller must have matched
// the prefix already and still has to check the range.
std::size_t indexAfter(std::string_view name, std::string_view prefix) {
  const std::string_view digits = name.substr(prefix.size());
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
    throw std::invalid_argument("Unknown item field");
  }
  return index;
}

void requireViewPassword(const CipherView& item) {
  // A different exception type from the unknown names, so a refusal can be told from a name that
  // names nothing.
  if (!item.viewPassword) throw std::runtime_error("You may not view this password");
}

template <typename Record>
const Record& subRecord(const std::optional<Record>& record) {
  if (!record) throw std::invalid_argument("Unknown item field");
  return *record;
}

}  // namespace

ordered_json itemDisplayJson(const VaultData& vault, const CipherView& item) {
  ordered_json json = toJson(item);
  json.erase("key");
  // `operator[]` adds a null member where the key is absent and `maskMember` leaves non-objects
  // alone, so these calls need no test of the item's type.
  maskMember(json["login"], "password", "hasPassword");
  maskMember(json["login"], "totp", "hasTotp");
  maskMember(json["card"], "number", "hasNumber");
  maskMember(json["card"], "code", "hasCode");
  maskMember(json["sshKey"], "privateKey", "hasPrivateKey");
  for (auto& attachment : json["attachments"]) {
    attachment.erase("key");
    attachment.erase("url");
  }
  // Both lists replace what `toJson` wrote, which would otherwise carry hidden values and old
  // passwords.
  json["fields"] = maskedFields(item);
  json["passwordHistory"] = historyDates(item);

  const OrganizationView* organization = item.organizationId ? vault.findOrganization(*item.organizationId) : nullptr;
  const FolderView* folder = item.folderId ? vault.findFolder(*item.folderId) : nullptr;
  const auto launchUri = launchableUri(item);
  json["launchUri"] = launchUri ? ordered_json(*launchUri) : ordered_json(nullptr);
  json["organizationName"] = nameOrNull(organization);
  json["folderName"] = nameOrNull(folder);
  json["collections"] = itemCollections(vault, item);
  json["organizationChoices"] = organizationChoices(vault);
  json["collectionChoices"] = collectionChoices(vault);
  return json;
}

std::string itemSecret(const CipherView& item, std::string_view name) {
  if (name == "password") {
    // Asked before the login is looked up, so a card with `viewPassword` false is refused here
    // rather than reported as an unknown name.
    requireViewPassword(item);
    return subRecord(item.login).password;
  }
  if (name == "cardNumber") return subRecord(item.card).number;
  if (name == "cardCode") return subRecord(item.card).code;
  if (name == "sshPrivateKey") return subRecord(item.sshKey).privateKey;
  if (name.starts_with("field:")) {
    const std::size_t index = indexAfter(name, "field:");
    // Only hidden fields count as secrets; the value of any other field is already in the display
    // form. The range test must come first, as it guards the indexing.
    if (index >= item.fields.size() || item.fields[index].type != FieldType::Hidden) {
      throw std::invalid_argument("Unknown item field");
    }
    requireViewPassword(item);
    return item.fields[index].value;
  }
  if (name.starts_with("history:")) {
    const std::size_t index = indexAfter(name, "history:");
    if (index >= item.passwordHistory.size()) throw std::invalid_argument("Unknown item field");
    requireViewPassword(item);
    return item.passwordHistory[index].password;
  }
  throw std::invalid_argument("Unknown item field");
}

}  // namespace zandrel
