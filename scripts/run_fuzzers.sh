#!/usr/bin/env bash
# Runs every fuzz target of a fuzzing build for a number of seconds each, starting from the seed
# corpus in fuzz/corpus/<target>. New inputs go to <build>/fuzz-work/<target>, never into the
# repository; a crash or leak is written to <build>/fuzz-findings/<target>/ and ends the run with
# a failure. Usage: scripts/run_fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build directory}
seconds=${2:-60}

failed=0
for seeds in fuzz/corpus/*/; do
  target=$(basename "$seeds")
  binary=$build/fuzz/$target
  [[ -x $binary ]] || { echo "missing $binary" >&2; exit 1; }
  work=$build/fuzz-work/$target
  findings=$build/fuzz-findings/$target
  mkdir -p "$work" "$findings"
  echo "== $target: ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 "$binary" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work" "$seeds" 2>"$build/fuzz-work/$target.log"; then
    failed=1
    echo "   FOUND something: see $findings and $build/fuzz-work/$target.log"
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added)' "$build/fuzz-work/$target.log" | sed 's/^/   /' || true
  grep -E 'cov: [0-9]+' -o "$build/fuzz-work/$target.log" | tail -1 | sed 's/^/   /' || true
done
exit $failed
