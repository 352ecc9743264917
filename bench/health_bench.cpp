// The health screen's reports on a 10,000-item vault: worked out afresh (unlock, sync), after one
// item changed (a save), and the chosen report turned into the page's JSON (opening the screen).
#include <benchmark/benchmark.h>

#include <memory>

#include "health/health_report_rows.h"
#include "health/health_reports.h"
#include "vault/vault_decryption.h"
#include "vault_generator.h"

namespace zandrel {
namespace {

// The generated vault's passwords are all long and random; one login in five gets one of a few
// hundred short ones instead, so the weak and reused reports have members to sort and list.
std::shared_ptr<const VaultData> vaultWithWeakPasswords() {
  static const auto vault = [] {
    const auto generated = bench::generateVault(10000);
    VaultData data = decryptVault(generated.syncJson, generated.ring);
    std::size_t logins = 0;
    for (CipherView& item : data.ciphers) {
      if (item.login && ++logins % 5 == 0) item.login->password = "summer" + std::to_string(logins % 300);
    }
    return std::make_shared<const VaultData>(std::move(data));
  }();
  return vault;
}

std::shared_ptr<const VaultIndex> indexOf(std::shared_ptr<const VaultData> vault,
                                          const VaultIndex* previous = nullptr) {
  return std::make_shared<const VaultIndex>(std::move(vault), "https://vault.example", previous);
}

void reportCounters(benchmark::State& state, const HealthReports& reports) {
  state.counters["weak"] = static_cast<double>(reports.weak.size());
  state.counters["reused"] = static_cast<double>(reports.reused.size());
  state.counters["unsecured"] = static_cast<double>(reports.unsecured.size());
}

void BM_HealthReportsFresh(benchmark::State& state) {
  const auto index = indexOf(vaultWithWeakPasswords());
  std::shared_ptr<const HealthReports> reports;
  for (auto _ : state) reports = computeHealthReports(index);
  reportCounters(state, *reports);
}
BENCHMARK(BM_HealthReportsFresh)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_HealthReportsAfterOneSave(benchmark::State& state) {
  const auto before = indexOf(vaultWithWeakPasswords());
  const auto previous = computeHealthReports(before);
  VaultData changed = before->vault();
  for (CipherView& item : changed.ciphers) {
    if (item.login) {
      item.login->password = "a changed password";
      break;
    }
  }
  const auto after = indexOf(std::make_shared<const VaultData>(std::move(changed)), before.get());
  for (auto _ : state) benchmark::DoNotOptimize(computeHealthReports(after, previous.get()));
}
BENCHMARK(BM_HealthReportsAfterOneSave)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_HealthReportAnswer(benchmark::State& state, const char* report) {
  const auto reports = computeHealthReports(indexOf(vaultWithWeakPasswords()));
  std::size_t bytes = 0;
  for (auto _ : state) bytes = healthReportAnswer(*reports, std::nullopt, report).dump().size();
  state.counters["KB"] = static_cast<double>(bytes) / 1e3;
}
BENCHMARK_CAPTURE(BM_HealthReportAnswer, weak, "weak")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HealthReportAnswer, reused, "reused")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zandrel
