# Sourced by the window benchmarks, inside scripts/desktop_session.sh: starts a throwaway bundled
# server, seeds a demo account on it and signs that account in with the command-line client in
# "$work/profile". Sets email, password, LOCAL_SERVER_URL and LOCAL_SERVER_PID, and stops the
# server when the sourcing shell exits.
#   usage: sign_in_demo_profile <build dir> <work dir> [extra generated logins]
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/local_server.sh"

sign_in_demo_profile() {
  local build=$1 work=$2 logins=${3:-0}
  start_local_server "$work/server"
  trap "kill $LOCAL_SERVER_PID 2>/dev/null || true" EXIT
  email=bench@zandrel.test password=Bench-Vault-Passphrase-1
  "$build/tools/demo_seed/zandrel-demo-seed" --server "$LOCAL_SERVER_URL" --email "$email" --password "$password" \
    --extra-logins "$logins" >/dev/null
  "$build/cli/zandrel-cli" login --server "$LOCAL_SERVER_URL" --email "$email" --data-dir "$work/profile" <<<"$password" >/dev/null
}
