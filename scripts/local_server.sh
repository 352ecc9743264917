# Sourced by scripts that need the bundled server: `start_local_server DATA_DIR` starts it in the
# background on a free loopback port and sets LOCAL_SERVER_PID and LOCAL_SERVER_URL; the caller
# stops it. Its output is discarded once its address is known.
start_local_server() {
  local out
  out=$(mktemp)
  python3 "$(dirname "${BASH_SOURCE[0]}")/../devserver/server.py" --port 0 --data "$1" >"$out" &
  LOCAL_SERVER_PID=$!
  LOCAL_SERVER_URL=""
  # The server's first line names its address: "listening on http://127.0.0.1:PORT".
  for _ in $(seq 100); do
    LOCAL_SERVER_URL=$(sed -n 's/^listening on \(http[^ ]*\).*/\1/p' "$out" | head -n 1)
    [[ -n "$LOCAL_SERVER_URL" ]] && break
    kill -0 "$LOCAL_SERVER_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$out"
  if [[ -z "$LOCAL_SERVER_URL" ]]; then
    kill "$LOCAL_SERVER_PID" 2>/dev/null || true
    echo "The local server did not start." >&2
    return 1
  fi
}
