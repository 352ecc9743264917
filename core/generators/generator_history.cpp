/*
 * Shapes the generator history as a plain list of values with date texts, and converts it to and
 * from JSON. Adding an entry and merging two lists both end with distinct values within the limit,
 * but get there differently: adding relies on the list already being in order, while merging sorts
 * by date first. Both therefore depend on historyDate writing texts that compare in time order.
 */
#include "generators/generator_history.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

namespace zandrel {

namespace {

void removeValue(GeneratorHistory& history, std::string_view value) {
  std::erase_if(history, [&](const GeneratorHistoryEntry& entry) { return std::string_view(entry.value) == value; });
}

// Keeps the first entry met for each value, which is the newest only if the list is already sorted
// newest first. Stopping at the limit also bounds the inner scan to fewer than 100 kept entries.
void keepNewestDistinct(GeneratorHistory& history) {
  GeneratorHistory distinct;
  for (GeneratorHistoryEntry& entry : history) {
    const bool seen = std::any_of(distinct.begin(), distinct.end(),
                                  [&](const GeneratorHistoryEntry& kept) { return kept.value == entry.value; });
    if (!seen) distinct.push_back(std::move(entry));
    if (distinct.size() == kGeneratorHistoryLimit) break;
  }
  history = std::move(distinct);
}

}  // namespace

GeneratorHistory addGeneratorHistoryEntry(GeneratorHistory history, std::string_view value,
                                          std::chrono::system_clock::time_point now) {
  // Removing the old entry before the limit is applied means that repeating a value in a full list
  // pushes nothing else out.
  removeValue(history, value);
  history.insert(history.begin(), GeneratorHistoryEntry{SecureString(value), historyDate(now)});
  if (history.size() > kGeneratorHistoryLimit) history.resize(kGeneratorHistoryLimit);
  return history;
}

GeneratorHistory mergeGeneratorHistory(const GeneratorHistory& history, const GeneratorHistory& earlier) {
  GeneratorHistory merged = history;
  merged.insert(merged.end(), earlier.begin(), earlier.end());
  // The dates share one fixed-width UTC form, so comparing the texts orders them in time.
  std::stable_sort(merged.begin(), merged.end(),
                   [](const GeneratorHistoryEntry& a, const GeneratorHistoryEntry& b) { return a.date > b.date; });
  // Must follow the sort. Where dates are equal, the stable sort leaves entries of `history` ahead
  // of those of `earlier`, so the former win.
  keepNewestDistinct(merged);
  return merged;
}

std::string historyDate(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Rounds down, not towards zero, so the millisecond part stays within 0 to 999 before 1970 too:
  // -1 ms becomes second -1 plus 999 ms.
  const auto inMilliseconds = floor<milliseconds>(time);
  const auto inSeconds = floor<seconds>(inMilliseconds);
  const std::time_t seconds = system_clock::to_time_t(time_point_cast<system_clock::duration>(inSeconds));
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>((inMilliseconds - inSeconds).count()));
  return text;
}

nlohmann::ordered_json generatorHistoryToJson(const GeneratorHistory& history) {
  // Made an array explicitly so that an empty history is written as [] and not null.
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const GeneratorHistoryEntry& entry : history) {
    array.push_back({{"value", std::string(entry.value)}, {"date", entry.date}});
  }
  return array;
}

GeneratorHistory generatorHistoryFromJson(const nlohmann::json& json) {
  GeneratorHistory history;
  if (!json.is_array()) return history;
  for (const nlohmann::json& item : json) {
    if (!item.is_object()) continue;
    const auto value = item.find("value");
    const auto date = item.find("date");
    // Only the value is required. An entry whose date is missing or not text is kept with an empty
    // date, which sorts last in a merge.
    if (value == item.end() || !value->is_string()) continue;
    history.push_back({SecureString(value->get_ref<const std::string&>()),
                       date != item.end() && date->is_string() ? date->get<std::string>() : std::string()});
  }
  return history;
}

}  // namespace zandrel
