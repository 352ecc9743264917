#!/usr/bin/env bash
# Runs the end-to-end tests against a built zandrel, inside a virtual display and a private
# D-Bus session so nothing leaks onto the desktop or outlives the run.
#   usage: e2e/run.sh <path to zandrel> <path to zandrel-demo-seed>
set -euo pipefail
usage="usage: e2e/run.sh <path to zandrel> <path to zandrel-demo-seed>"
binary=$(realpath "${1:?$usage}")
seeder=$(realpath "${2:?$usage}")
[[ -x "$seeder" ]] || { echo "The demo seeder is not built: $seeder" >&2; exit 1; }
cd "$(dirname "$0")"
if [[ ! -d node_modules ]]; then
  npm ci --no-audit --no-fund
fi
export ZANDREL_BINARY="$binary"
export ZANDREL_SEEDER="$seeder"
export E2E_ARTIFACTS="${E2E_ARTIFACTS:-$(realpath ..)/artifacts/e2e}"
# Inside a desktop-like session of its own, with an unlocked keyring as the secret store.
../scripts/desktop_session.sh node --test --test-concurrency=1 tests/
