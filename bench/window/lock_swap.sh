#!/usr/bin/env bash
# Lock and unlock of the real window up to the screen drawn (lock_swap.py), undriven (a new web
# process at every lock) and then driven (the page kept in its process), on a demo account signed
# in with the command-line client on a throwaway bundled server, inside scripts/desktop_session.sh.
#   usage: bench/window/lock_swap.sh <Release build dir> [--logins N] [lock_swap.py options, e.g. --cycles 10]
# --logins adds N generated logins to the demo account (10000 for the large-vault figures).
# Run it on an otherwise idle machine; it needs xdotool.
set -euo pipefail
build=$(realpath "${1:?usage: bench/window/lock_swap.sh <build dir> [options]}")
shift
logins=0
if [[ ${1:-} == --logins ]]; then
  logins=${2:?--logins needs a number}
  shift 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A blinking caret would keep the lock screen's frames from ever settling.
mkdir -p "$work/config/gtk-3.0"
printf '[Settings]\ngtk-cursor-blink=false\n' >"$work/config/gtk-3.0/settings.ini"

"$root/scripts/desktop_session.sh" bash -c '
  set -euo pipefail
  root=$1 build=$2 work=$3 logins=$4; shift 4
  export XDG_CONFIG_HOME="$work/config"
  source "$root/bench/window/demo_profile.sh"
  sign_in_demo_profile "$build" "$work" "$logins"
  for mode in "" --driven; do
    python3 "$root/bench/window/lock_swap.py" --zandrel "$build/host/zandrel" --password "$password" $mode \
      --zandrel-arg=--data-dir --zandrel-arg="$work/profile" --zandrel-arg=--server --zandrel-arg="$LOCAL_SERVER_URL" "$@"
  done
' bash "$root" "$build" "$work" "$logins" "$@"
