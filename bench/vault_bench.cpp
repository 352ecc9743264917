// Costs of opening and querying a large vault: parsing the stored sync answer, decrypting it on
// all cores, building the search index, and one search keystroke.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "accounts/local_state.h"
#include "api/wire_json.h"
#include "platform/memory_secret_store.h"
#include "platform/sqlite_storage.h"
#include "vault/stored_sync_patch.h"
#include "vault/vault_decryption.h"
#include "vault/vault_index.h"
#include "vault_generator.h"

namespace zandrel {
namespace {

const bench::GeneratedVault& vaultOf(std::size_t items) {
  static const bench::GeneratedVault small = bench::generateVault(1000);
  static const bench::GeneratedVault large = bench::generateVault(10000);
  return items == 1000 ? small : large;
}

std::shared_ptr<const VaultData> decrypted(std::size_t items) {
  static const auto large =
      std::make_shared<const VaultData>(decryptVault(vaultOf(10000).syncJson, vaultOf(10000).ring));
  static const auto small = std::make_shared<const VaultData>(decryptVault(vaultOf(1000).syncJson, vaultOf(1000).ring));
  return items == 1000 ? small : large;
}

void BM_ParseSyncAnswer(benchmark::State& state) {
  const auto& vault = vaultOf(static_cast<std::size_t>(state.range(0)));
  simdjson::dom::parser parser;
  for (auto _ : state) benchmark::DoNotOptimize(parseWireDocument(parser, vault.syncJson));
  state.counters["MB"] = static_cast<double>(vault.syncJson.size()) / 1e6;
}
BENCHMARK(BM_ParseSyncAnswer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A sync answer as it arrives: parsed, then kept on disk as the account's stored answer, one
// SQLite transaction replacing the last one.
void BM_ParseAndStoreSyncAnswer(benchmark::State& state) {
  const auto& vault = vaultOf(10000);
  const auto dir = std::filesystem::temp_directory_path() / "zandrel-bench-store";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    SqliteStorage storage(dir);
    MemorySecretStore secrets;
    LocalState state_(storage, secrets);
    simdjson::dom::parser parser;
    for (auto _ : state) {
      benchmark::DoNotOptimize(parseWireDocument(parser, vault.syncJson));
      state_.saveSync("bench-user", vault.syncJson);
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ParseAndStoreSyncAnswer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same text through nlohmann::json, for comparison.
void BM_ParseSyncAnswerNlohmann(benchmark::State& state) {
  const auto& vault = vaultOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(vault.syncJson));
}
BENCHMARK(BM_ParseSyncAnswerNlohmann)->Arg(10000)->Unit(benchmark::kMillisecond);

// An item saved in a 10,000-item vault, as the stored answer takes it: the record the server
// answered put in place of the old one. The text is copied each round, as loading it from
// storage would.
const Json& savedRecord() {
  static const Json record = [] {
    Json answer = Json::parse(vaultOf(10000).syncJson);
    Json middle = answer["ciphers"][answer["ciphers"].size() / 2];
    middle["favorite"] = true;
    return middle;
  }();
  return record;
}

void BM_PatchStoredSync(benchmark::State& state) {
  const std::string& stored = vaultOf(10000).syncJson;
  const Json& record = savedRecord();
  for (auto _ : state) {
    std::string text = stored;
    putCipherRecord(text, record);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_PatchStoredSync)->Unit(benchmark::kMillisecond);

// The same change through a whole nlohmann::json document, for comparison.
void BM_PatchStoredSyncNlohmann(benchmark::State& state) {
  const std::string& stored = vaultOf(10000).syncJson;
  const Json& saved = savedRecord();
  for (auto _ : state) {
    Json answer = Json::parse(stored);
    for (Json& record : answer["ciphers"]) {
      if (record["id"] == saved["id"]) record = saved;
    }
    benchmark::DoNotOptimize(answer.dump());
  }
}
BENCHMARK(BM_PatchStoredSyncNlohmann)->Unit(benchmark::kMillisecond);

void BM_DecryptVault(benchmark::State& state) {
  const auto& vault = vaultOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(decryptVault(vault.syncJson, vault.ring));
}
// Process CPU time (all workers) is reported beside wall time: on a loaded machine it is the
// steadier figure, and wall time on two idle cores is about half of it.
BENCHMARK(BM_DecryptVault)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_BuildVaultIndex(benchmark::State& state) {
  const auto vault = decrypted(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(VaultIndex(vault, "https://vault.example"));
}
BENCHMARK(BM_BuildVaultIndex)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void searchBench(benchmark::State& state, const char* filter, const char* search) {
  const VaultIndex index(decrypted(10000), "https://vault.example");
  const VaultQuery query = parseVaultQuery("all", filter, search, index.vault());
  std::size_t rows = 0;
  for (auto _ : state) {
    auto listed = index.matching(query);
    rows = listed.size();
    benchmark::DoNotOptimize(listed);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK_CAPTURE(searchBench, common_word, "", "bank")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(searchBench, no_match, "", "zzzzqq")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(searchBench, non_ascii, "", "ÜBER")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(searchBench, all_items, "", "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(searchBench, folder_and_search, "folder:folder-3", "site")->Unit(benchmark::kMicrosecond);

void BM_SidebarCounts(benchmark::State& state) {
  const VaultIndex index(decrypted(10000));
  for (auto _ : state) benchmark::DoNotOptimize(index.counts(VaultScope{}));
}
BENCHMARK(BM_SidebarCounts)->Unit(benchmark::kMicrosecond);

// One search keystroke as the page sees it: the rows turned into JSON.
void BM_SearchRowsAsJson(benchmark::State& state) {
  const VaultIndex index(decrypted(10000), "https://vault.example");
  const VaultQuery query = parseVaultQuery("all", "", "bank", index.vault());
  for (auto _ : state) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (std::size_t position : index.matching(query)) rows.push_back(toJson(index.row(position)));
    benchmark::DoNotOptimize(rows.dump());
  }
}
BENCHMARK(BM_SearchRowsAsJson)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zandrel
