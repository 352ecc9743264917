#!/usr/bin/env bash
# Runs a command as on a desktop, without touching the real one: a virtual display, a private D-Bus
# session and a fresh keyring answering as the secret store (one empty line is the empty password
# that creates and unlocks it), so the app keeps its secrets where it does on a desktop instead of
# warning that they live in memory only. XDG data goes to a throwaway directory.
#   usage: scripts/desktop_session.sh <command> [arguments]
set -euo pipefail
[[ $# -gt 0 ]] || { echo "usage: scripts/desktop_session.sh <command> [arguments]" >&2; exit 2; }
data_home=$(mktemp -d)
trap 'rm -rf "$data_home"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c '
  export XDG_DATA_HOME="$1"; shift
  eval "$(echo | gnome-keyring-daemon --unlock --components=secrets)"
  "$@"' bash "$data_home" "$@"
