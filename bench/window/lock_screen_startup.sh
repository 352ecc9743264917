#!/usr/bin/env bash
# Start-up and memory at the lock screen: signs a demo account in on a throwaway bundled server
# with the command-line client, then runs startup_memory.py on that data directory, inside
# scripts/desktop_session.sh.
#   usage: bench/window/lock_screen_startup.sh <Release build dir> [startup_memory.py options]
# Run it on an otherwise idle machine: other web views share library pages and lower every PSS.
set -euo pipefail
build=$(realpath "${1:?usage: bench/window/lock_screen_startup.sh <build dir> [options]}")
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$root/scripts/desktop_session.sh" bash -c '
  set -euo pipefail
  root=$1 build=$2 work=$3; shift 3
  source "$root/bench/window/demo_profile.sh"
  sign_in_demo_profile "$build" "$work"
  kill "$LOCAL_SERVER_PID"
  python3 "$root/bench/window/startup_memory.py" --zandrel "$build/host/zandrel" \
    --blank "$build/bench/window/blank_window" --zandrel-arg=--data-dir --zandrel-arg="$work/profile" "$@"
' bash "$root" "$build" "$work" "$@"
