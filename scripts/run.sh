#!/usr/bin/env bash
# Until the window lands, `make run` builds the core and shows how to use the command-line client.
set -euo pipefail
BUILD=${1:-build}
echo
echo "Zandrel is built. The window is not part of this build yet; use the command-line client:"
echo
"$BUILD/cli/zandrel-cli" --help
