// Costs of the operations on the unlock path and of one field's encryption. The KDF runs are
// compared against the openssl and argon2 command-line tools by bench/run.sh.
#include <benchmark/benchmark.h>

#include <string>

#include "crypto/enc_string.h"
#include "crypto/kdf_config.h"
#include "crypto/master_key.h"

namespace zandrel {
namespace {

constexpr const char* kPassword = "correct horse battery staple";
constexpr const char* kEmail = "bench@example.com";

void BM_DeriveMasterKeyPbkdf2(benchmark::State& state) {
  const KdfConfig kdf = defaultKdfConfig();
  for (auto _ : state) benchmark::DoNotOptimize(deriveMasterKey(kPassword, kEmail, kdf));
}
BENCHMARK(BM_DeriveMasterKeyPbkdf2)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DeriveMasterKeyArgon2id(benchmark::State& state) {
  const KdfConfig kdf = defaultArgon2idConfig();
  for (auto _ : state) benchmark::DoNotOptimize(deriveMasterKey(kPassword, kEmail, kdf));
}
BENCHMARK(BM_DeriveMasterKeyArgon2id)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

const std::string kHundredBytes(100, 'x');

void BM_EncryptText100(benchmark::State& state) {
  const SymmetricKey key = SymmetricKey::generate();
  for (auto _ : state) benchmark::DoNotOptimize(encryptText(kHundredBytes, key));
}
BENCHMARK(BM_EncryptText100);

void BM_DecryptText100(benchmark::State& state) {
  const SymmetricKey key = SymmetricKey::generate();
  const std::string value = encryptText(kHundredBytes, key);
  for (auto _ : state) benchmark::DoNotOptimize(decryptText(value, key));
}
BENCHMARK(BM_DecryptText100);
// Vault decryption runs on both cores at once; the per-thread contexts must not contend.
BENCHMARK(BM_DecryptText100)->Threads(2);

}  // namespace
}  // namespace zandrel
