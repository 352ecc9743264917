// Where the core's part of an unlock of a 10,000-item vault goes, step by step: the stored answer
// read from the SQLite file and parsed once (the store does both while the key is derived, so they
// cost the unlock only what they take beyond the derivation), the profile the key ring is built
// from, the decrypted vault, the list index, the first list slice the page asks for; then the
// health reports (worked out only when their screen asks) and the freeing of it all at lock. Each
// step's wall time is a counter, in milliseconds. BM_OpenVaultMemory says what each form of the
// vault holds.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "accounts/local_state.h"
#include "accounts/sync_profile.h"
#include "api/wire_json.h"
#include "health/health_reports.h"
#include "platform/memory_secret_store.h"
#include "platform/sqlite_storage.h"
#include "vault/vault_decryption.h"
#include "vault/vault_index.h"
#include "vault/vault_list_page.h"
#include "vault_generator.h"

namespace zandrel {
namespace {

// Adds up each step's time over the iterations and reports the mean per iteration.
class StepClock {
 public:
  explicit StepClock(benchmark::State& state) : state_(state) {}
  ~StepClock() {
    for (const auto& [name, total] : totals_) {
      state_.counters[name] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    }
  }

  // Also counts the page faults of the first iteration's step (the first unlock after start).
  template <class Step>
  auto time(const char* name, Step&& step) {
    const long faultsBefore = pageFaults();
    const auto started = std::chrono::steady_clock::now();
    auto result = step();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - started;
    totals_[name] += spent.count();
    if (firstIteration_) state_.counters[std::string("first_faults_") + name] = pageFaults() - faultsBefore;
    return result;
  }
  void iterationDone() { firstIteration_ = false; }

 private:
  static long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
  }

  benchmark::State& state_;
  std::map<std::string, double> totals_;
  bool firstIteration_ = true;
};

void BM_UnlockSteps(benchmark::State& state) {
  const auto generated = bench::generateVault(10000);
  const auto dir = std::filesystem::temp_directory_path() / "zandrel-bench-unlock";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    SqliteStorage storage(dir);
    MemorySecretStore secrets;
    LocalState local(storage, secrets);
    local.saveSync("bench-user", generated.syncJson);
    StepClock clock(state);
    for (auto _ : state) {
      auto stored = clock.time("load_ms", [&] { return local.loadSync("bench-user"); });
      simdjson::dom::parser parser;
      auto answer = clock.time("parse_ms", [&] { return WireObject(parseWireDocument(parser, *stored)); });
      // The generated vault's keys stand in for the ones the profile's organisation keys unwrap to.
      auto profile = clock.time("profile_ms", [&] { return readSyncProfile(answer); });
      auto vault = clock.time("decrypt_ms",
                              [&] { return std::make_shared<const VaultData>(decryptVault(answer, generated.ring)); });
      auto index =
          clock.time("index_ms", [&] { return std::make_shared<const VaultIndex>(vault, "https://vault.example"); });
      auto page = clock.time("first_slice_ms", [&] {
        return vaultListPage(*index, parseVaultQuery("all", "", "", index->vault()), 0, 60);
      });
      // Not on the unlock's path: worked out when the health screen first asks.
      auto health = clock.time("health_when_asked_ms", [&] { return computeHealthReports(index); });
      benchmark::DoNotOptimize(profile);
      benchmark::DoNotOptimize(page);
      clock.time("drop_ms", [&] {
        health.reset();
        index.reset();
        vault.reset();
        stored.reset();
        return 0;
      });
      clock.iterationDone();
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UnlockSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(5);

// Heap in use, in MB: what each form of the open vault holds while it is alive.
double heapInUseMb() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / 1e6;
}

void BM_OpenVaultMemory(benchmark::State& state) {
  const auto generated = bench::generateVault(10000);
  for (auto _ : state) {
    const double start = heapInUseMb();
    auto stored = std::make_optional(generated.syncJson);
    const double afterText = heapInUseMb();
    auto parser = std::make_unique<simdjson::dom::parser>();
    const WireObject answer(parseWireDocument(*parser, *stored));
    const double afterParse = heapInUseMb();
    auto vault = std::make_shared<const VaultData>(decryptVault(answer, generated.ring));
    const double afterDecrypt = heapInUseMb();
    parser.reset();
    stored.reset();
    const double beforeIndex = heapInUseMb();
    auto index = std::make_shared<const VaultIndex>(vault, "https://vault.example");
    const double afterIndex = heapInUseMb();
    auto health = computeHealthReports(index);
    const double afterHealth = heapInUseMb();
    state.counters["stored_text_MB"] = afterText - start;
    state.counters["parsed_document_MB"] = afterParse - afterText;
    state.counters["decrypted_items_MB"] = afterDecrypt - afterParse;
    state.counters["search_index_MB"] = afterIndex - beforeIndex;
    state.counters["health_MB"] = afterHealth - afterIndex;
    state.counters["held_open_MB"] = afterIndex - start;
  }
}
BENCHMARK(BM_OpenVaultMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zandrel
