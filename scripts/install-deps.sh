#!/usr/bin/env bash
# Installs what building and testing Zandrel needs on Debian 12: apt packages (with sudo when
# not root) and the page's npm packages. Does nothing when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3 clang-format
  ccache  # rebuilds of other checkouts (worktrees, a fresh clone) come from the cache
  clang libclang-rt-14-dev  # the fuzzing build (libFuzzer and the sanitizers of clang)
  libssl-dev libargon2-dev argon2 libsqlite3-dev libcurl4-openssl-dev libsecret-1-dev
  libicu-dev nlohmann-json3-dev libsimdjson-dev libbrotli-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver
  xvfb xauth dbus gnome-keyring openssh-client openssl fonts-dejavu-core
  xdotool  # keys pressed on the real window through the X server (the lock without WebDriver)
  xclip  # the end-to-end tests read the clipboard back
  # the installed desktop files: icons rendered, manual pages written and both checked, the package
  librsvg2-bin help2man desktop-file-utils appstream bash-completion lintian
  optipng  # the README's screenshots are stored optimised (scripts/screenshots.sh)
)
# The machine image may bring its own Node.js with npm; Debian's are only a fallback.
if ! command -v npm >/dev/null; then APT_PACKAGES+=(nodejs npm); fi

missing=()
for pkg in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

for dir in ui e2e; do
  if [[ -f $dir/package-lock.json ]]; then
    if [[ ! -d $dir/node_modules ]] || [[ $dir/package-lock.json -nt $dir/node_modules/.package-lock.json ]]; then
      (cd "$dir" && npm ci --no-audit --no-fund)
    fi
  fi
done
