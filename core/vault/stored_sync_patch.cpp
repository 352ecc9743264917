#include "vault/stored_sync_patch.h"

#include <algorithm>
#include <optional>
#include <string>

namespace zandrel {

namespace {

std::optional<std::string_view> idOf(const Json& record) {
  if (!record.is_object()) return std::nullopt;
  auto found = record.find("id");
  if (found == record.end() || !found->is_string()) return std::nullopt;
  return found->get_ref<const std::string&>();
}

bool hasId(const Json& record, std::string_view id) { return idOf(record) == id; }

// The list under `name`, or none when the answer has no such list.
Json* listOf(Json& sync, const std::string& name) {
  if (!sync.is_object()) return nullptr;
  auto found = sync.find(name);
  return found != sync.end() && found->is_array() ? &*found : nullptr;
}

// The list under `name`, made empty first when it is missing or not a list (it reads as empty
// then anyway).
Json* listForAppend(Json& sync, const std::string& name) {
  if (!sync.is_object()) return nullptr;
  Json& list = sync[name];
  if (!list.is_array()) list = Json::array();
  return &list;
}

void removeById(Json* list, std::string_view id) {
  if (!list) return;
  auto& items = list->get_ref<Json::array_t&>();
  std::erase_if(items, [&](const Json& record) { return hasId(record, id); });
}

}  // namespace

void putCipherRecord(Json& sync, const Json& record) {
  const auto id = idOf(record);
  Json* ciphers = id ? listForAppend(sync, "ciphers") : nullptr;
  if (!ciphers) return;
  auto& items = ciphers->get_ref<Json::array_t&>();
  auto existing = std::find_if(items.begin(), items.end(), [&](const Json& other) { return hasId(other, *id); });
  if (existing != items.end()) {
    *existing = record;
  } else {
    items.push_back(record);
  }
}

void removeCipherRecord(Json& sync, std::string_view id) { removeById(listOf(sync, "ciphers"), id); }

void setCipherRecordMember(Json& sync, std::string_view id, std::string_view member, const Json& value) {
  Json* ciphers = listOf(sync, "ciphers");
  if (!ciphers) return;
  for (Json& record : *ciphers) {
    if (hasId(record, id)) record[std::string(member)] = value;
  }
}

void putFolderRecord(Json& sync, const Json& record) {
  const auto id = idOf(record);
  Json* folders = id ? listForAppend(sync, "folders") : nullptr;
  if (!folders) return;
  removeById(folders, *id);
  folders->push_back(record);
}

void removeFolderRecord(Json& sync, std::string_view id) {
  removeById(listOf(sync, "folders"), id);
  Json* ciphers = listOf(sync, "ciphers");
  if (!ciphers) return;
  for (Json& record : *ciphers) {
    if (!record.is_object()) continue;
    auto folderId = record.find("folderId");
    if (folderId != record.end() && folderId->is_string() && folderId->get_ref<const std::string&>() == id) {
      *folderId = nullptr;
    }
  }
}

}  // namespace zandrel
