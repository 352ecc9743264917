// Import and export of a 10,000-item vault: the CSV import up to the built upload request, and
// each export form from the decrypted vault (the password-protected one with its key derivation).
// Beside the time, each reports the peak of heap memory in use during one run against the size of
// the vault's clear text, counted by the allocation hooks below. bench/run.sh sums them up
// against their targets: under a second each, and no more than three copies of the text.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "transfer/encrypted_export.h"
#include "transfer/import_request.h"
#include "transfer/parse_import.h"
#include "transfer/plain_export.h"
#include "vault/vault_decryption.h"
#include "vault_generator.h"

namespace {

std::atomic<long long> heapInUse{0};
std::atomic<long long> heapPeak{0};

void* counted(void* block) {
  if (!block) throw std::bad_alloc();
  const long long now = heapInUse += static_cast<long long>(malloc_usable_size(block));
  long long peak = heapPeak.load(std::memory_order_relaxed);
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
  return block;
}

void released(void* block) {
  if (!block) return;
  heapInUse -= static_cast<long long>(malloc_usable_size(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return counted(std::malloc(size ? size : 1)); }
void* operator new[](std::size_t size) { return counted(std::malloc(size ? size : 1)); }
void operator delete(void* block) noexcept { released(block); }
void operator delete[](void* block) noexcept { released(block); }
void operator delete(void* block, std::size_t) noexcept { released(block); }
void operator delete[](void* block, std::size_t) noexcept { released(block); }

namespace zandrel {
namespace {

// Peak heap in use above what was in use when the measurement started, in MB.
class PeakMemory {
 public:
  PeakMemory() : start_(heapInUse.load()) { heapPeak = start_; }
  double megabytes() const { return static_cast<double>(heapPeak.load() - start_) / 1e6; }
  double inUseMegabytes() const { return static_cast<double>(heapInUse.load() - start_) / 1e6; }

 private:
  long long start_;
};

// The peak against the vault's text (`text_MB`: for an export its plain JSON file), which the
// target of three copies is judged by; `file_MB` is what the run produced.
void reportMemory(benchmark::State& state, const PeakMemory& peak, std::size_t clearTextBytes,
                  std::size_t producedBytes) {
  state.counters["peak_MB"] = peak.megabytes();
  state.counters["text_MB"] = static_cast<double>(clearTextBytes) / 1e6;
  state.counters["file_MB"] = static_cast<double>(producedBytes) / 1e6;
  state.counters["peak_per_text"] = peak.megabytes() * 1e6 / static_cast<double>(clearTextBytes);
}

const std::string& browserCsv() {
  static const std::string text = [] {
    std::string csv = "name,url,username,password,note,folder\n";
    for (int row = 0; row < 10000; ++row) {
      const std::string n = std::to_string(row);
      csv += (row % 3 ? "Site " + n : std::string()) + ",https://www.site" + n + ".example/login,user" + n +
             "@example.com,Pw-" + n + "-x9!Q#r7,\"" + (row % 4 ? "" : "note, with \"\"quotes\"\"\nand a line") +
             "\",Folder " + std::to_string(row % 25) + "\n";
    }
    return csv;
  }();
  return text;
}

// An import's text is the vault as it is uploaded, its request body; `items_MB` is what the parsed
// items take meanwhile (the file itself is the caller's).
void BM_ImportCsv10k(benchmark::State& state) {
  const SymmetricKey userKey = SymmetricKey::generate();
  for (auto _ : state) {
    const PeakMemory peak;
    const ImportResult result = parseImport(ImportFormat::GenericCsv, browserCsv());
    state.counters["items_MB"] = peak.inUseMegabytes();
    const Bytes request = buildImportRequest(result, userKey);
    reportMemory(state, peak, request.size(), request.size());
  }
  state.counters["csv_MB"] = static_cast<double>(browserCsv().size()) / 1e6;
}
BENCHMARK(BM_ImportCsv10k)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

const bench::GeneratedVault& generated() {
  static const bench::GeneratedVault vault = bench::generateVault(10000);
  return vault;
}

const VaultData& decrypted() {
  static const VaultData vault = decryptVault(generated().syncJson, generated().ring);
  return vault;
}

std::size_t plainJsonSize() {
  static const std::size_t size = exportJson(decrypted().ciphers, decrypted().folders).size();
  return size;
}

enum class Form { Json, Csv, AccountRestricted, PasswordProtected };

SecureString exportForm(Form form) {
  const VaultData& vault = decrypted();
  switch (form) {
    case Form::Json:
      return exportJson(vault.ciphers, vault.folders);
    case Form::Csv:
      return exportCsv(vault.ciphers, vault.folders);
    case Form::AccountRestricted: {
      // The export reads its own copy of the stored sync answer, as the store hands one out.
      const std::string stored = generated().syncJson;
      return exportAccountRestricted(stored, generated().ring.userKey);
    }
    case Form::PasswordProtected:
      return exportPasswordProtected(exportJson(vault.ciphers, vault.folders), "file password");
  }
  return {};
}

void exportBench(benchmark::State& state, Form form) {
  const std::size_t clearText = plainJsonSize();
  for (auto _ : state) {
    const PeakMemory peak;
    const SecureString file = exportForm(form);
    reportMemory(state, peak, clearText, file.size());
  }
  // This form copies the stored, encrypted answer, which is larger than the clear text.
  if (form == Form::AccountRestricted) {
    const double stored = static_cast<double>(generated().syncJson.size());
    state.counters["stored_MB"] = stored / 1e6;
    state.counters["peak_per_stored"] = state.counters["peak_MB"] * 1e6 / stored;
  }
}
BENCHMARK_CAPTURE(exportBench, json, Form::Json)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(exportBench, csv, Form::Csv)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(exportBench, account_restricted, Form::AccountRestricted)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(exportBench, password_protected, Form::PasswordProtected)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace zandrel
