#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and checks what a desktop needs: the
# program, a valid desktop entry that takes files, the icon in every hicolor size, valid
# AppStream metainfo, the licence, and shared-mime-info types for the files the entry
# takes, which the desktop tells apart from other kinds of file by name and content.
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
grep -qx 'Exec=quillbyte %F' "$desktop" || fail "desktop entry does not start quillbyte on the files it is given"
grep -qx 'Icon=quillbyte' "$desktop" || fail "desktop entry does not name the icon"
# Qt names the window class after the application name main() sets.
grep -qx 'StartupWMClass=quillbyte' "$desktop" || fail "desktop entry does not name the window class"
entry_types=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | sed '/^$/d' | sort)
[ -n "$entry_types" ] || fail "desktop entry names no MimeType"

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
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "metainfo does not give the licence"
grep -q '<url type="homepage">https://' "$metainfo" || fail "metainfo has no homepage"
grep -q '<screenshot type="default">' "$metainfo" || fail "metainfo has no screenshot"
grep -q '<developer' "$metainfo" || fail "metainfo names no developer"
[ "$(sed -n 's:.*<mediatype>\(.*\)</mediatype>.*:\1:p' "$metainfo" | sort)" = "$entry_types" ] \
  || fail "metainfo's media types are not the desktop entry's"
cmp -s "$prefix/share/doc/quillbyte/copyright" "$(dirname "$0")/../../LICENSE" || fail "the licence is not installed"

# The MIME types: well-formed, every type the desktop entry takes defined, and a MIME
# database built from them with the system's own tells each kind of file by name and first
# bytes (a Zstandard "*.zst" stays Zstandard).
mime="$prefix/share/mime/packages/$id.xml"
[ -f "$mime" ] || fail "no MIME types at $mime"
if command -v xmllint >/dev/null; then
  xmllint --noout "$mime" || fail "$mime is not well-formed"
fi
[ "$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mime" | sort)" = "$entry_types" ] \
  || fail "the MIME types are not those the desktop entry takes"
if command -v update-mime-database >/dev/null && [ -f /usr/share/mime/packages/freedesktop.org.xml ]; then
  db="$prefix/mimedb"
  mkdir -p "$db/mime/packages"
  cp /usr/share/mime/packages/freedesktop.org.xml "$mime" "$db/mime/packages/"
  out=$(XDG_DATA_HOME="$db" XDG_DATA_DIRS="$db" update-mime-database "$db/mime" 2>&1) || fail "update-mime-database refused $mime: $out"
  [ -z "$out" ] || fail "update-mime-database warns about $mime: $out"
  if command -v gio >/dev/null; then
    samples="$prefix/samples"
    mkdir -p "$samples"
    printf 'ZSNES Save State File V143\032\217' > "$samples/quest.zst"
    printf 'ZSNES Save State File V143\032\217' > "$samples/quest.zs3"
    printf '\050\265\057\375\000\000' > "$samples/archive.zst"
    printf 'GST\100\340' > "$samples/sonic.gs0"
    printf '#!s9xsnp:0011\n' > "$samples/quest.003"
    printf 'RASTATE\001' > "$samples/quest.state"
    printf '\000\000' > "$samples/quest.state2"
    printf '\000\000' > "$samples/quest.srm"
    printf '\000\000' > "$samples/zelda.sta"
    printf '\000\000' > "$samples/pokemon.st1"
    while read -r file expected; do
      got=$(XDG_DATA_HOME="$db" XDG_DATA_DIRS="$db" gio info -a standard::content-type "$samples/$file" \
            | sed -n 's/.*standard::content-type: //p')
      [ "$got" = "$expected" ] || fail "$file is taken as $got, not $expected"
    done <<'EOF'
quest.zst application/x-zsnes-savestate
quest.zs3 application/x-zsnes-savestate
archive.zst application/zstd
sonic.gs0 application/x-genecyst-savestate
quest.003 application/x-snes9x-savestate
quest.state application/x-retroarch-savestate
quest.state2 application/x-retroarch-savestate
quest.srm application/x-snes-battery-save
zelda.sta application/x-nesticle-savestate
pokemon.st1 application/x-rew-savestate
EOF
  fi
fi
echo "install: ok"
