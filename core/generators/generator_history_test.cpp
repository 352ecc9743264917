/*
 * Checks the list rules, the date format and the JSON form of the generator history. Times are
 * given as milliseconds since 1970, so the expected dates and orders can be worked out by hand,
 * and valuesOf reduces a history to its values where only the order matters.
 */
#include "generators/generator_history.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace zandrel {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

system_clock::time_point at(std::int64_t ms) { return system_clock::time_point(milliseconds(ms)); }

std::vector<std::string> valuesOf(const GeneratorHistory& history) {
  std::vector<std::string> values;
  for (const auto& entry : history) values.emplace_back(entry.value);
  return values;
}

TEST(GeneratorHistoryTest, RecordingAValueAgainMovesItToTheFront) {
  GeneratorHistory history;
  history = addGeneratorHistoryEntry(history, "first", at(1000));
  history = addGeneratorHistoryEntry(history, "second", at(2000));
  // The repeated value moves ahead of "second" and takes the new time, so the list still has two
  // entries.
  history = addGeneratorHistoryEntry(history, "first", at(3000));
  EXPECT_EQ(valuesOf(history), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(history[0].date, "1970-01-01T00:00:03.000Z");
}

TEST(GeneratorHistoryTest, TheHundredAndFirstValueDropsTheOldest) {
  GeneratorHistory history;
  // Records value0 to value100, one millisecond apart; the last insertion makes 101 entries and
  // value0 falls off the end.
  for (int i = 0; i < 101; ++i) history = addGeneratorHistoryEntry(history, "value" + std::to_string(i), at(i));
  ASSERT_EQ(history.size(), 100u);
  EXPECT_EQ(std::string(history.front().value), "value100");
  EXPECT_EQ(std::string(history.back().value), "value1");
}

TEST(GeneratorHistoryTest, DatesAreUtcWithMilliseconds) {
  EXPECT_EQ(historyDate(at(1'714'564'800'123)), "2024-05-01T12:00:00.123Z");
  // One millisecond before the epoch must borrow from the previous second, which truncating
  // towards zero would get wrong.
  EXPECT_EQ(historyDate(at(-1)), "1969-12-31T23:59:59.999Z");
}

TEST(GeneratorHistoryTest, MergingTheEarlierListKeepsNewestFirstWithoutDuplicates) {
  const GeneratorHistory account = {{SecureString("b"), "2024-01-03T00:00:00.000Z"},
                                    {SecureString("a"), "2024-01-01T00:00:00.000Z"}};
  // "a" is in both lists. The copy here is a day newer than the account's, so it wins and lands
  // between "b" of 3 January and "d" of 31 December.
  const GeneratorHistory earlier = {{SecureString("c"), "2024-01-04T00:00:00.000Z"},
                                    {SecureString("a"), "2024-01-02T00:00:00.000Z"},
                                    {SecureString("d"), "2023-12-31T00:00:00.000Z"}};
  const GeneratorHistory merged = mergeGeneratorHistory(account, earlier);
  EXPECT_EQ(valuesOf(merged), (std::vector<std::string>{"c", "b", "a", "d"}));
  EXPECT_EQ(merged[2].date, "2024-01-02T00:00:00.000Z");

  GeneratorHistory many;
  // All 150 values differ and run oldest first, so the cut to 100 comes from the limit alone and
  // not from removing duplicates.
  for (int i = 0; i < 150; ++i) many.push_back({SecureString(std::to_string(i)), historyDate(at(i))});
  EXPECT_EQ(mergeGeneratorHistory(many, {}).size(), 100u);
}

TEST(GeneratorHistoryTest, JsonFormRoundTripsAndToleratesJunk) {
  const GeneratorHistory history = {{SecureString("p@ss"), "2024-01-01T00:00:00.000Z"}};
  const nlohmann::ordered_json json = generatorHistoryToJson(history);
  // Comparing the exact text also fixes the member order, value before date.
  EXPECT_EQ(json.dump(), R"([{"value":"p@ss","date":"2024-01-01T00:00:00.000Z"}])");
  EXPECT_EQ(generatorHistoryFromJson(nlohmann::json::parse(json.dump())), history);

  EXPECT_TRUE(generatorHistoryFromJson(nlohmann::json::object()).empty());
  EXPECT_TRUE(generatorHistoryFromJson(nullptr).empty());
  // In turn: not an object, a value that is not text, no value at all, and a value without a date.
  // Only the last is usable.
  const auto mixed = nlohmann::json::parse(R"([1, {"value": 2}, {"date": "x"}, {"value": "kept"}])");
  EXPECT_EQ(valuesOf(generatorHistoryFromJson(mixed)), std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace zandrel
