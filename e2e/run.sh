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
# A fresh, unlocked keyring answers as the desktop's secret store would (one empty line is the
# empty password that creates and unlocks it), so the app keeps its tokens where it does on a
# desktop instead of warning that they live in memory only.
keyring_home=$(mktemp -d)
trap 'rm -rf "$keyring_home"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c '
  export XDG_DATA_HOME="$1"
  eval "$(echo | gnome-keyring-daemon --unlock --components=secrets)"
  node --test --test-concurrency=1 tests/' bash "$keyring_home"
