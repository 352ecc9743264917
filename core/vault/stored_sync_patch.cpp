#include "vault/stored_sync_patch.h"

#include <simdjson.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace zandrel {

namespace {

namespace od = simdjson::ondemand;

constexpr std::string_view kWhitespace = " \t\r\n";
constexpr std::size_t kGrowthRoom = 4096;

std::string_view trimmedEnd(std::string_view text) {
  const std::size_t last = text.find_last_not_of(kWhitespace);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// One element of a list: its text, and the members the patches look for, read on the way
// through it. Only string values count.
struct RawRecord {
  std::string_view text;
  std::optional<std::string> id;
  std::optional<std::string> folderId;
};

// Where one top-level member of the answer stands in its text.
struct ListPlace {
  std::size_t objectEnd = 0;  // the answer's closing brace
  // The member's value as [begin, end) in the text; none when the answer lacks the member.
  std::optional<std::pair<std::size_t, std::size_t>> value;
  bool isArray = false;
  std::vector<RawRecord> records;  // the array's elements, pointing into the text
};

// The value's text, without the whitespace after it; consumes the value.
simdjson::error_code valueText(od::value value, std::string_view& text) {
  od::json_type type;
  if (auto error = value.type().get(type)) return error;
  std::string_view raw;
  if (type == od::json_type::object) {
    od::object object;
    if (auto error = value.get_object().get(object)) return error;
    if (auto error = object.raw_json().get(raw)) return error;
  } else if (type == od::json_type::array) {
    od::array array;
    if (auto error = value.get_array().get(array)) return error;
    if (auto error = array.raw_json().get(raw)) return error;
  } else {
    raw = value.raw_json_token();
  }
  text = trimmedEnd(raw);
  return simdjson::SUCCESS;
}

// Reads one element of a list without building it; consumes the element. An object's end is
// where the document stands once its members have been passed.
simdjson::error_code readRecord(od::value value, od::document& document, RawRecord& record) {
  od::json_type type;
  if (auto error = value.type().get(type)) return error;
  if (type != od::json_type::object) return valueText(value, record.text);
  const char* start = value.raw_json_token().data();
  od::object object;
  if (auto error = value.get_object().get(object)) return error;
  for (auto member : object) {
    od::field field;
    std::string_view key;
    if (auto error = std::move(member).get(field)) return error;
    if (auto error = field.unescaped_key().get(key)) return error;
    std::optional<std::string>* slot = key == "id" ? &record.id : key == "folderId" ? &record.folderId : nullptr;
    if (!slot) continue;
    od::value memberValue = field.value();
    od::json_type memberType;
    std::string_view text;
    if (auto error = memberValue.type().get(memberType)) return error;
    // A later duplicate wins, as it does for a JSON parser building the record.
    *slot = std::nullopt;
    if (memberType == od::json_type::string && memberValue.get_string().get(text) == simdjson::SUCCESS)
      *slot = std::string(text);
  }
  const char* end = nullptr;
  if (auto error = document.current_location().get(end)) return error;
  record.text = trimmedEnd(std::string_view(start, static_cast<std::size_t>(end - start)));
  return simdjson::SUCCESS;
}

// Finds the member `name` of the answer without building the document: the parser only skips
// over everything else. None when the text is not a JSON object. The first member of that name
// counts, as it does for the vault reader.
std::optional<ListPlace> locate(std::string& sync, std::string_view name) {
  const std::size_t objectEnd = sync.find_last_not_of(kWhitespace);
  if (objectEnd == std::string::npos || sync[objectEnd] != '}') return std::nullopt;
  // The parser reads the text in place and needs a few readable bytes past its end; the rest of
  // the room lets a changed record grow a little without moving the whole text again.
  sync.reserve(sync.size() + simdjson::SIMDJSON_PADDING + kGrowthRoom);
  od::parser parser;
  od::document document;
  od::object answer;
  if (parser.iterate(sync.data(), sync.size(), sync.capacity()).get(document) || document.get_object().get(answer)) {
    return std::nullopt;
  }
  ListPlace place{objectEnd, std::nullopt, false, {}};
  const auto offset = [&](std::string_view text) { return static_cast<std::size_t>(text.data() - sync.data()); };
  for (auto member : answer) {
    od::field field;
    std::string_view key;
    if (std::move(member).get(field) || field.unescaped_key().get(key)) return std::nullopt;
    if (key != name) continue;
    od::value value = field.value();
    od::json_type type;
    if (value.type().get(type)) return std::nullopt;
    if (type != od::json_type::array) {
      std::string_view text;
      if (valueText(value, text)) return std::nullopt;
      place.value = {offset(text), offset(text) + text.size()};
      return place;
    }
    const std::size_t open = offset(value.raw_json_token());
    od::array array;
    if (value.get_array().get(array)) return std::nullopt;
    for (auto element : array) {
      od::value item;
      RawRecord record;
      if (std::move(element).get(item) || readRecord(item, document, record)) return std::nullopt;
      place.records.push_back(std::move(record));
    }
    const std::size_t afterLast =
        place.records.empty() ? open + 1 : offset(place.records.back().text) + place.records.back().text.size();
    const std::size_t close = sync.find_first_not_of(kWhitespace, afterLast);
    if (close == std::string::npos || sync[close] != ']') return std::nullopt;
    place.isArray = true;
    place.value = {open, close + 1};
    return place;
  }
  return place;
}

// The record parsed, when it is an object whose own id is `id`.
std::optional<Json> recordWithId(const RawRecord& record, std::string_view id) {
  if (record.id != id) return std::nullopt;
  Json parsed = Json::parse(record.text, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  return parsed;
}

std::optional<std::string_view> idOf(const Json& record) {
  if (!record.is_object()) return std::nullopt;
  auto found = record.find("id");
  if (found == record.end() || !found->is_string()) return std::nullopt;
  return found->get_ref<const std::string&>();
}

// A record's new text, or none to drop it.
using RecordChange = std::optional<std::string>;
using RecordChanges = std::vector<std::pair<std::size_t, RecordChange>>;  // by record index, ascending

// Writes the list back with the changed records and `appended` at the end; untouched records
// keep their text.
void rewriteList(std::string& sync, const ListPlace& place, const RecordChanges& changes,
                 const std::optional<std::string>& appended = std::nullopt) {
  if (changes.empty() && !appended) return;
  const bool onlyReplaced =
      !appended && std::all_of(changes.begin(), changes.end(), [](const auto& c) { return c.second.has_value(); });
  if (onlyReplaced) {
    // In place, from the back, so the earlier positions stay valid; the separators stay as they are.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
      const std::string_view old = place.records[change->first].text;
      sync.replace(static_cast<std::size_t>(old.data() - sync.data()), old.size(), *change->second);
    }
    return;
  }
  std::string list = "[";
  auto change = changes.begin();
  const auto add = [&](std::string_view text) {
    if (list.size() > 1) list += ',';
    list += text;
  };
  for (std::size_t i = 0; i < place.records.size(); ++i) {
    if (change != changes.end() && change->first == i) {
      if (change->second) add(*change->second);
      ++change;
    } else {
      add(place.records[i].text);
    }
  }
  if (appended) add(*appended);
  list += ']';
  sync.replace(place.value->first, place.value->second - place.value->first, list);
}

// Puts a new list holding just `record` in place of whatever the member holds, or adds the member.
void replaceWithList(std::string& sync, const ListPlace& place, std::string_view name, const std::string& record) {
  const std::string list = "[" + record + "]";
  if (place.value) {
    sync.replace(place.value->first, place.value->second - place.value->first, list);
    return;
  }
  const bool emptyObject = sync[sync.find_last_not_of(kWhitespace, place.objectEnd - 1)] == '{';
  sync.insert(place.objectEnd, (emptyObject ? "" : ",") + Json(name).dump() + ":" + list);
}

// Every record of the list with id `id`, changed by `change` (which gives none to drop it).
template <typename Change>
RecordChanges changesOfRecordsWithId(const ListPlace& place, std::string_view id, Change change) {
  RecordChanges changes;
  for (std::size_t i = 0; i < place.records.size(); ++i) {
    if (auto record = recordWithId(place.records[i], id)) changes.emplace_back(i, change(*record));
  }
  return changes;
}

RecordChange dropped(const Json&) { return std::nullopt; }

// Replaces the record of `list` with the same id where it stands, or appends it.
void putListRecord(std::string& sync, std::string_view list, const Json& record) {
  const auto id = idOf(record);
  if (!id) return;
  const auto place = locate(sync, list);
  if (!place) return;
  if (!place->isArray) return replaceWithList(sync, *place, list, record.dump());
  for (std::size_t i = 0; i < place->records.size(); ++i) {
    if (recordWithId(place->records[i], *id)) return rewriteList(sync, *place, {{i, record.dump()}});
  }
  rewriteList(sync, *place, {}, record.dump());
}

void removeListRecord(std::string& sync, std::string_view list, std::string_view id) {
  const auto place = locate(sync, list);
  if (place && place->isArray) rewriteList(sync, *place, changesOfRecordsWithId(*place, id, dropped));
}

}  // namespace

void putCipherRecord(std::string& sync, const Json& record) { putListRecord(sync, "ciphers", record); }

void removeCipherRecord(std::string& sync, std::string_view id) { removeListRecord(sync, "ciphers", id); }

void setCipherRecordMember(std::string& sync, std::string_view id, std::string_view member, const Json& value) {
  const auto place = locate(sync, "ciphers");
  if (!place || !place->isArray) return;
  rewriteList(sync, *place, changesOfRecordsWithId(*place, id, [&](Json& record) -> RecordChange {
                record[std::string(member)] = value;
                return record.dump();
              }));
}

void putFolderRecord(std::string& sync, const Json& record) {
  const auto id = idOf(record);
  if (!id) return;
  const auto place = locate(sync, "folders");
  if (!place) return;
  if (!place->isArray) return replaceWithList(sync, *place, "folders", record.dump());
  rewriteList(sync, *place, changesOfRecordsWithId(*place, *id, dropped), record.dump());
}

void removeFolderRecord(std::string& sync, std::string_view id) {
  removeListRecord(sync, "folders", id);

  const auto ciphers = locate(sync, "ciphers");
  if (!ciphers || !ciphers->isArray) return;
  RecordChanges changes;
  for (std::size_t i = 0; i < ciphers->records.size(); ++i) {
    if (ciphers->records[i].folderId != id) continue;
    Json record = Json::parse(ciphers->records[i].text, nullptr, false);
    if (!record.is_object()) continue;
    auto folderId = record.find("folderId");
    if (folderId != record.end() && folderId->is_string() && folderId->get_ref<const std::string&>() == id) {
      *folderId = nullptr;
      changes.emplace_back(i, record.dump());
    }
  }
  rewriteList(sync, *ciphers, changes);
}

void putSendRecord(std::string& sync, const Json& record) { putListRecord(sync, "sends", record); }

void removeSendRecord(std::string& sync, std::string_view id) { removeListRecord(sync, "sends", id); }

}  // namespace zandrel
