#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and checks what a desktop needs: the
# program, a valid desktop entry, the icon in every hicolor size, and valid AppStream
# metainfo.
#   check_install.sh BUILD_DIR
set -euo pipefail
build=$1
id=io.github.quillbyte.Quillbyte
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/quillbyte" ] || fail "bin/quillbyte is missing or not executable"
"$prefix/bin/quillbyte" list | grep -q chrono-trigger || fail "the installed program does not list its editors"
[ -x "$prefix/libexec/quillbyte/quillbyte-window" ] || fail "libexec/quillbyte/quillbyte-window is missing"
# A window: the program starts the window program in its place, which keeps running until
# timeout ends it (status 124).
status=0
XDG_STATE_HOME="$prefix/state" QT_QPA_PLATFORM=offscreen timeout 5 "$prefix/bin/quillbyte" open chrono-trigger \
  >/dev/null 2>&1 || status=$?
[ "$status" = 124 ] || fail "the installed program did not keep a window open (exit status $status)"

desktop="$prefix/share/applications/$id.desktop"
[ -f "$desktop" ] || fail "no desktop entry at $desktop"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx 'Exec=quillbyte' "$desktop" || fail "desktop entry does not start quillbyte"
grep -qx 'Icon=quillbyte' "$desktop" || fail "desktop entry does not name the icon"

for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/quillbyte.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # PNG signature, then the IHDR chunk's width and height (big-endian, bytes 16..23).
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$icon is not a PNG"
  dims=$(od -An -j16 -N8 -tu1 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "$icon is $dims, not ${size}x${size}"
done

metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo at $metainfo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo does not name the desktop entry"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >/dev/null || fail "metainfo does not validate"
fi
echo "install: ok"
