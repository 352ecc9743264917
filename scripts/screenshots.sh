#!/usr/bin/env bash
# Makes the README's screenshots: the vault screen of the demo account in the light and the dark
# theme, taken from the real window (a build with --automation, as `make build` makes) inside a
# virtual display, and stored as optimised PNGs.
#   usage: scripts/screenshots.sh [BUILD_DIR (default build)] [OUT_DIR (default docs/screenshots)]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/screenshots}
for program in "$build/host/zandrel" "$build/tools/demo_seed/zandrel-demo-seed"; do
  [[ -x "$program" ]] || { echo "Not built: $program (run make build first)" >&2; exit 1; }
done
[[ -d e2e/node_modules ]] || (cd e2e && npm ci --no-audit --no-fund)
mkdir -p "$out"
export ZANDREL_BINARY ZANDREL_SEEDER
ZANDREL_BINARY=$(realpath "$build/host/zandrel")
ZANDREL_SEEDER=$(realpath "$build/tools/demo_seed/zandrel-demo-seed")
scripts/desktop_session.sh node scripts/screenshots.mjs "$out" </dev/null
# Lossless: the files only lose what a viewer never shows (metadata, a wasteful encoding).
for theme in light dark; do
  file="$out/vault-$theme.png"
  optipng -quiet -o5 -strip all "$file"
  echo "$file: $(stat -c %s "$file") bytes"
done
