#!/usr/bin/env bash
# Runs the benchmarks and, in the same run, the key-derivation floors they are judged against:
# the openssl and argon2 command-line tools doing the same derivation. Absolute times drift on a
# shared machine; the ratios are what to compare.
# Usage: bench/run.sh <build dir>
set -euo pipefail
build=${1:?usage: bench/run.sh <build dir>}
bench="$build/bench/zandrel_bench"
results=$(mktemp)
wiped_results=$(mktemp)
trap 'rm -f "$results" "$wiped_results"' EXIT

"$bench" --benchmark_out="$results" --benchmark_out_format=json
# The vault's unlock and search paths again with every freed block wiped, as in the programs.
wiped_filter='BM_UnlockSteps|BM_DecryptVault|BM_BuildVaultIndex|searchBench|BM_SearchRowsAsJson|BM_DecryptText100'
"$build/bench/zandrel_bench_wiped" --benchmark_filter="$wiped_filter" --benchmark_out="$wiped_results" \
  --benchmark_out_format=json >/dev/null

# Fastest of three wall-clock runs, in milliseconds.
fastest_ms() {
  local best=""
  for _ in 1 2 3; do
    local start end elapsed
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    elapsed=$(( (end - start) / 1000 ))
    if [[ -z $best || $elapsed -lt $best ]]; then best=$elapsed; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.1f", us / 1000 }'
}

pbkdf2_floor() {
  openssl kdf -keylen 32 -kdfopt digest:SHA256 -kdfopt pass:benchpassword -kdfopt salt:bench@example.com \
    -kdfopt iter:600000 PBKDF2
}
argon2_floor() { echo -n benchpassword | argon2 benchsaltbenchsalt -id -t 3 -m 16 -p 4 -l 32 -r; }

pbkdf2_ms=$(fastest_ms pbkdf2_floor)
argon2_ms=$(fastest_ms argon2_floor)

python3 - "$results" "$pbkdf2_ms" "$argon2_ms" "$wiped_results" <<'PY'
import json, sys

results, pbkdf2_floor, argon2_floor = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
benchmarks = {b["name"]: b for b in json.load(open(results))["benchmarks"]}
wiped = {b["name"]: b for b in json.load(open(sys.argv[4]))["benchmarks"]}

def ms(name):
    b = benchmarks[name]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale

print()
print("Key derivation against its floor (wall time, ms):")
for label, name, floor, tool in [
    ("PBKDF2-SHA256 600000", "BM_DeriveMasterKeyPbkdf2/iterations:5", pbkdf2_floor, "openssl kdf"),
    ("Argon2id t=3 m=64MiB p=4", "BM_DeriveMasterKeyArgon2id/iterations:5/real_time", argon2_floor, "argon2 CLI"),
]:
    ours = ms(name)
    print(f"  {label:26} ours {ours:8.1f}   {tool:11} {floor:8.1f}   ratio {ours / floor:5.2f}")
print()
print("Import and export of 10,000 items (target: under 1000 ms, peak under 3 copies of the vault's text):")
for label, name in [
    ("CSV import to request", "BM_ImportCsv10k/process_time/real_time"),
    ("JSON export", "exportBench/json/real_time"),
    ("CSV export", "exportBench/csv/real_time"),
    ("account-restricted export", "exportBench/account_restricted/real_time"),
    ("password-protected export", "exportBench/password_protected/real_time"),
]:
    b = benchmarks[name]
    text = "the request body" if name.startswith("BM_Import") else "the clear text"
    extra = f", {b['peak_per_stored']:.2f}x the stored answer" if "peak_per_stored" in b else ""
    print(f"  {label:26} {ms(name):7.1f} ms   peak {b['peak_MB']:6.1f} MB = {b['peak_per_text']:.2f}x {text}{extra}")
decrypt = benchmarks["BM_DecryptText100"]
print(f"decryptText of 100 bytes: {decrypt['cpu_time']:.0f} {decrypt['time_unit']} CPU per call (target < 5 us)")
print()
print("Freed memory wiped, as in the programs (wall time, same unit):")
for name, b in wiped.items():
    if name in benchmarks:
        plain = benchmarks[name]["real_time"]
        print(f"  {name:55} plain {plain:10.2f}   wiped {b['real_time']:10.2f} {b['time_unit']}   ratio {b['real_time'] / plain:5.2f}")
PY
