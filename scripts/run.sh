#!/usr/bin/env bash
# `make run`: starts the bundled local server (seeding the demo account on its first start), opens
# Zandrel against it, and stops the server when the window closes.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
APP="$BUILD/host/zandrel"
if [[ ! -x "$APP" ]]; then
  echo "The window was not built ($APP is missing); use the command-line client instead:" >&2
  "$BUILD/cli/zandrel-cli" --help
  exit 1
fi

DATA="$BUILD/devserver-data"
DEMO_EMAIL="demo@zandrel.test"
DEMO_PASSWORD="Demo-Vault-Passphrase-1"
mkdir -p "$DATA"
source scripts/local_server.sh
start_local_server "$DATA"
server_pid=$LOCAL_SERVER_PID url=$LOCAL_SERVER_URL
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT

echo "Local server at $url"

# The first start fills the bundled server with the demo account (see the README); later starts
# leave its data as the user left it.
SEEDER="$BUILD/tools/demo_seed/zandrel-demo-seed"
SEEDED_MARK="$DATA/demo-account-seeded"
if [[ ! -e "$SEEDED_MARK" ]]; then
  echo "Creating the demo account $DEMO_EMAIL on the local server…"
  if "$SEEDER" --server "$url" --email "$DEMO_EMAIL" --password "$DEMO_PASSWORD" >/dev/null; then
    touch "$SEEDED_MARK"
  else
    echo "The demo account could not be created; the app starts anyway." >&2
  fi
fi

"$APP" --server "$url"
