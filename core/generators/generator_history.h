#pragma once
// The list rules of the generator history: newest first, one entry per value, at most 100.
// Keeping the list (encrypted, per account) is the store's business; these functions only shape it.
#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "crypto/bytes.h"

namespace zandrel {

struct GeneratorHistoryEntry {
  SecureString value;
  std::string date;  // ISO 8601 in UTC with milliseconds, e.g. "2024-05-01T12:00:00.000Z"

  bool operator==(const GeneratorHistoryEntry&) const = default;
};

using GeneratorHistory = std::vector<GeneratorHistoryEntry>;

inline constexpr std::size_t kGeneratorHistoryLimit = 100;

// The history with `value` recorded at `now`: moved to the front if it was there already.
GeneratorHistory addGeneratorHistoryEntry(GeneratorHistory history, std::string_view value,
                                          std::chrono::system_clock::time_point now);

// Folds the entries of the plain list an earlier version kept into an account's history: newest
// first by date, each value once (its newest entry wins), at most 100.
GeneratorHistory mergeGeneratorHistory(const GeneratorHistory& history, const GeneratorHistory& earlier);

std::string historyDate(std::chrono::system_clock::time_point time);

// The stored JSON form: an array of {"value", "date"} objects. Reading is lenient: anything that
// is not such an array reads as an empty history, and malformed entries are skipped.
nlohmann::ordered_json generatorHistoryToJson(const GeneratorHistory& history);
GeneratorHistory generatorHistoryFromJson(const nlohmann::json& json);

}  // namespace zandrel
