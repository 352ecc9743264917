#!/usr/bin/env bash
# Fails when a tracked source file is not laid out as .clang-format (C++) or .prettierrc.json
# (the page, the end-to-end tests and the window benches) say. Format with:
#   clang-format -i FILES   and   ui/node_modules/.bin/prettier --write ui e2e bench
set -euo pipefail
cd "$(dirname "$0")/.."

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
ui/node_modules/.bin/prettier --check --log-level warn ui e2e bench
echo "format: all files follow .clang-format and .prettierrc.json"
