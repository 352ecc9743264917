#!/usr/bin/env bash
# Builds the Debian package of a build into a scratch folder and checks it: its control fields, that
# it holds what a desktop needs, that its programs run from a clean root, and lintian's verdict.
#   usage: desktop/check_deb.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(cd "$1" && pwd) app_id=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" ||
  { cat "$scratch/cpack.log"; exit 1; }
deb=$(echo "$scratch"/out/*.deb)

status=0
fail() { echo "$*"; status=1; }
field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == quorvath-client ]] || fail "package name: $(field Package)"
depends=$(field Depends)
# The web view, the secret service and the TLS stack come from the linked libraries; libcurl is
# opened at run time and must be named by hand.
for library in libwebkit2gtk-4.1-0 libgtk-3-0 libsecret-1-0 libsqlite3-0 libssl3 libcurl4; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in usr/bin/zandrel usr/bin/zandrel-cli usr/share/applications/$app_id.desktop \
  usr/share/metainfo/$app_id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$app_id.svg \
  usr/share/man/man1/zandrel.1.gz usr/share/bash-completion/completions/zandrel-cli; do
  grep -qx "./$file" <<<"$contents" || fail "the package lacks /$file"
done

# The stripped programs still run, from where the package puts them.
root=$scratch/root
dpkg-deb --extract "$deb" "$root"
version=$(field Version)
[[ $("$root/usr/bin/zandrel-cli" --version) == "zandrel-cli $version" ]] || fail "zandrel-cli --version"
[[ $("$root/usr/bin/zandrel" --version) == "zandrel $version" ]] || fail "zandrel --version"
password=$("$root/usr/bin/zandrel-cli" generate password --length 24)
((${#password} == 24)) || fail "zandrel-cli generate gave: $password"

if command -v lintian >/dev/null; then
  # The project has no licence text or release history yet for the copyright and changelog files.
  lintian --fail-on error,warning --suppress-tags no-copyright-file,no-changelog "$deb" 2>/dev/null ||
    fail "lintian refused the package"
fi
exit $status
