// One one-time code from its stored key: every code on screen is recomputed each second.
#include <benchmark/benchmark.h>

#include "generators/totp.h"

namespace {

void BM_GenerateTotpBareSecret(benchmark::State& state) {
  std::int64_t now = 1'700'000'000'000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zandrel::generateTotp("JBSW Y3DP EHPK 3PXP", now));
    now += 1000;
  }
}
BENCHMARK(BM_GenerateTotpBareSecret);

void BM_GenerateTotpOtpauthSha512(benchmark::State& state) {
  const char* key =
      "otpauth://totp/Example:alice@example.org?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ&issuer=Example"
      "&algorithm=SHA512&digits=8&period=30";
  std::int64_t now = 1'700'000'000'000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zandrel::generateTotp(key, now));
    now += 1000;
  }
}
BENCHMARK(BM_GenerateTotpOtpauthSha512);

}  // namespace
