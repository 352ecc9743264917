#include "vault/stored_sync_patch.h"

#include <simdjson.h>

#include <optional>
#include <utility>
#include <vector>

namespace zandrel {

namespace {

namespace od = simdjson::ondemand;

constexpr std::string_view kWhitespace = " \t\r\n";

std::string_view trimmedEnd(std::string_view text) {
  const std::size_t last = text.find_last_not_of(kWhitespace);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// Where one top-level member of the answer stands in its text.
struct ListPlace {
  std::size_t objectEnd = 0;  // the answer's closing brace
  // The member's value as [begin, end) in the text; none when the answer lacks the member.
  std::optional<std::pair<std::size_t, std::size_t>> value;
  bool isArray = false;
  std::vector<std::string_view> records;  // the array's elements, pointing into the text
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

// Finds the member `name` of the answer without building the document: the parser only skips
// over everything else. None when the text is not a JSON object. The first member of that name
// counts, as it does for the vault reader.
std::optional<ListPlace> locate(std::string& sync, std::string_view name) {
  const std::size_t objectEnd = sync.find_last_not_of(kWhitespace);
  if (objectEnd == std::string::npos || sync[objectEnd] != '}') return std::nullopt;
  // The parser reads the text in place and needs a few readable bytes past its end.
  sync.reserve(sync.size() + simdjson::SIMDJSON_PADDING);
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
      od::value record;
      std::string_view text;
      if (std::move(element).get(record) || valueText(record, text)) return std::nullopt;
      place.records.push_back(text);
    }
    const std::size_t afterLast = place.records.empty() ? open + 1 : offset(place.records.back()) + place.records.back().size();
    const std::size_t close = sync.find_first_not_of(kWhitespace, afterLast);
    if (close == std::string::npos || sync[close] != ']') return std::nullopt;
    place.isArray = true;
    place.value = {open, close + 1};
    return place;
  }
  return place;
}

// Record ids are GUIDs; an id made only of such characters appears verbatim in any record that
// holds it, so records without it need not be parsed at all.
bool mayHold(std::string_view record, std::string_view id) {
  const bool plain = id.find_first_not_of("0123456789abcdefABCDEF-") == std::string_view::npos;
  return !plain || record.find(id) != std::string_view::npos;
}

// The record parsed, when it is an object whose own id is `id`.
std::optional<Json> recordWithId(std::string_view record, std::string_view id) {
  if (!mayHold(record, id)) return std::nullopt;
  Json parsed = Json::parse(record, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  auto found = parsed.find("id");
  if (found == parsed.end() || !found->is_string() || found->get_ref<const std::string&>() != id) return std::nullopt;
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
      add(place.records[i]);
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

}  // namespace

void putCipherRecord(std::string& sync, const Json& record) {
  const auto id = idOf(record);
  if (!id) return;
  const auto place = locate(sync, "ciphers");
  if (!place) return;
  if (!place->isArray) return replaceWithList(sync, *place, "ciphers", record.dump());
  for (std::size_t i = 0; i < place->records.size(); ++i) {
    if (recordWithId(place->records[i], *id)) return rewriteList(sync, *place, {{i, record.dump()}});
  }
  rewriteList(sync, *place, {}, record.dump());
}

void removeCipherRecord(std::string& sync, std::string_view id) {
  const auto place = locate(sync, "ciphers");
  if (place && place->isArray) rewriteList(sync, *place, changesOfRecordsWithId(*place, id, dropped));
}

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
  const auto folders = locate(sync, "folders");
  if (folders && folders->isArray) rewriteList(sync, *folders, changesOfRecordsWithId(*folders, id, dropped));

  const auto ciphers = locate(sync, "ciphers");
  if (!ciphers || !ciphers->isArray) return;
  RecordChanges changes;
  for (std::size_t i = 0; i < ciphers->records.size(); ++i) {
    if (!mayHold(ciphers->records[i], id)) continue;
    Json record = Json::parse(ciphers->records[i], nullptr, false);
    if (!record.is_object()) continue;
    auto folderId = record.find("folderId");
    if (folderId != record.end() && folderId->is_string() && folderId->get_ref<const std::string&>() == id) {
      *folderId = nullptr;
      changes.emplace_back(i, record.dump());
    }
  }
  rewriteList(sync, *ciphers, changes);
}

}  // namespace zandrel
