#!/usr/bin/env bash
# Installs a build into a scratch root through `make install-built DESTDIR=... PREFIX=/usr/local`
# (what `make install` does once the build is made), checks that each file a desktop and a shell
# look for is there and usable, then that `make uninstall` takes all of it away again.
#   usage: desktop/check_install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 app_id=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
source=$(cd "$(dirname "$0")/.." && pwd)
make_here() { make -s -C "$source" RELEASE_BUILD="$build" "$@" >/dev/null; }
DESTDIR=$root make_here install-built PREFIX=/usr/local
prefix=$root/usr/local

expected=(
  bin/zandrel-cli
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/icons/hicolor/scalable/apps/$app_id.svg
  share/man/man1/zandrel-cli.1.gz
  share/bash-completion/completions/zandrel-cli
)
for size in 16 24 32 48 64 128 256 512; do expected+=(share/icons/hicolor/${size}x$size/apps/$app_id.png); done
if [[ -e $build/host/zandrel ]]; then expected+=(bin/zandrel share/man/man1/zandrel.1.gz); fi

status=0
# The module the window loads into its page's processes, where the window looks for it.
if [[ -e $build/host/zandrel ]]; then
  compgen -G "$prefix/lib*/zandrel/web-process/libzandrel-web-process.so" >/dev/null ||
    compgen -G "$prefix/lib/*/zandrel/web-process/libzandrel-web-process.so" >/dev/null ||
    { echo "missing: the page process module"; status=1; }
fi
for file in "${expected[@]}"; do
  [[ -s $prefix/$file ]] || { echo "missing: $file"; status=1; }
done
# Nothing lands outside the prefix (a DESTDIR-unaware rule would write to the real system).
stray=$(cd "$root" && find . -type f ! -path "./usr/local/*")
[[ -z $stray ]] || { echo "installed outside the prefix: $stray"; status=1; }

# The PNGs are the sizes their folders claim.
for size in 16 256; do
  png=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
  read -r width height < <(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$png")
  [[ $width == "$size" && $height == "$size" ]] || { echo "$png is ${width}x$height"; status=1; }
done
# The manual pages name their program and say more than the usage line.
for page in "$prefix"/share/man/man1/*.1.gz; do
  zgrep -q '^\.SH DESCRIPTION' "$page" || { echo "$page has no description"; status=1; }
done
# The completion offers the commands of the installed program.
completion=$(bash -c 'source /usr/share/bash-completion/bash_completion
  source "$1"; COMP_WORDS=(zandrel-cli ge); COMP_CWORD=1; COMP_LINE="zandrel-cli ge"; COMP_POINT=${#COMP_LINE}
  _zandrel_cli; echo "${COMPREPLY[*]}"' bash "$prefix/share/bash-completion/completions/zandrel-cli")
[[ $completion == "generate get" ]] || { echo "completion of 'ge' gave: $completion"; status=1; }

# Uninstalling needs no DESTDIR again: it removes what that install put into the scratch root.
make_here uninstall
left=$(cd "$root" && find . -type f)
[[ -z $left ]] || { echo "left after uninstall: $left"; status=1; }
exit $status
