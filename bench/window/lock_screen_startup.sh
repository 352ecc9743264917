#!/usr/bin/env bash
# Start-up and memory at the lock screen: signs a demo account in on a throwaway bundled server
# with the command-line client, then runs startup_memory.py on that data directory, inside
# desktop_session.sh.
#   usage: bench/window/lock_screen_startup.sh <Release build dir> [startup_memory.py options]
# Run it on an otherwise idle machine: other web views share library pages and lower every PSS.
set -euo pipefail
build=$(realpath "${1:?usage: bench/window/lock_screen_startup.sh <build dir> [options]}")
shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$here/desktop_session.sh" bash -c '
  set -euo pipefail
  here=$1 build=$2 work=$3; shift 3
  python3 "$here/../../devserver/server.py" --port 0 --data "$work/server" >"$work/server.log" 2>&1 &
  server=$!
  trap "kill $server" EXIT
  url=""
  for _ in $(seq 100); do
    url=$(sed -n "s/^listening on \(http[^ ]*\).*/\1/p" "$work/server.log" | head -1)
    [[ -n $url ]] && break
    sleep 0.1
  done
  [[ -n $url ]] || { cat "$work/server.log" >&2; exit 1; }
  email=bench@zandrel.test password=Bench-Vault-Passphrase-1
  "$build/tools/demo_seed/zandrel-demo-seed" --server "$url" --email "$email" --password "$password" >/dev/null
  "$build/cli/zandrel-cli" login --server "$url" --email "$email" --data-dir "$work/profile" <<<"$password" >/dev/null
  kill $server
  trap - EXIT
  python3 "$here/startup_memory.py" --zandrel "$build/host/zandrel" --blank "$build/bench/window/blank_window" \
    --zandrel-arg=--data-dir --zandrel-arg="$work/profile" "$@"
' bash "$here" "$build" "$work" "$@"
