#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB) from a built tree and checks that it installs
# and runs: its control fields and files; installed with dpkg into a scratch root, the
# program lists its editors and its desktop entry validates; dpkg finds every dependency
# on this machine. With --install (CI), it installs the package for real with dpkg -i,
# checks that the desktop knows the program (the entry opens the savestate types, the
# MIME database tells them apart) and that starting the desktop entry shows a window of the
# class the entry names, then removes the package again.
#   check_package.sh BUILD_DIR [--install]
set -euo pipefail
build=$(realpath "$1")
install=${2:-}
id=io.github.quillbyte.Quillbyte
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null) || fail "cpack -G DEB failed"
deb=$(ls "$work"/out/quillbyte_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = quillbyte ] || fail "the package is not named quillbyte"
version=$(sed -n 's/^CPACK_PACKAGE_VERSION "\(.*\)"$/\1/p;s/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake" | head -1)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "the package does not depend on Qt's widgets"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/quillbyte ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
            ./usr/share/mime/packages/$id.xml ./usr/share/icons/hicolor/16x16/apps/quillbyte.png \
            ./usr/share/icons/hicolor/256x256/apps/quillbyte.png ./usr/share/doc/quillbyte/copyright; do
  grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
if grep -Eq 'test_|bench|/include/|\.a$' <<<"$contents"; then fail "the package holds build or test files"; fi

# dpkg -i into a scratch root (its own, empty, package database).
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless -i "$deb" >/dev/null 2>"$work/dpkg.err" \
  || fail "dpkg -i into a scratch root failed: $(cat "$work/dpkg.err")"
dpkg --root="$root" -s quillbyte | grep -qx 'Status: install ok installed' || fail "dpkg does not hold the package installed"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/quillbyte" list | grep -q '^chrono-trigger ' \
  || fail "the packaged program does not list its editors"
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "the packaged desktop entry does not validate"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/usr/share/applications/$id.desktop")
[ -x "$root/usr/bin/$exec_program" ] || fail "the desktop entry starts $exec_program, which the package does not install"
# Every dependency is installed here: dpkg -i would configure the package.
dpkg --dry-run -i "$deb" >/dev/null 2>"$work/dry.err" || fail "dpkg -i would fail here: $(cat "$work/dry.err")"

if [ "$install" != --install ]; then
  echo "package: ok ($(basename "$deb"))"
  exit 0
fi

# For real, as CI does: the triggers of shared-mime-info, desktop-file-utils and the icon
# theme run as they do on a user's machine.
[ "$(id -u)" -eq 0 ] || fail "--install needs root"
installed_before=$(dpkg-query -W -f='${Status}' quillbyte 2>/dev/null || true)
[ "$installed_before" != "install ok installed" ] || fail "quillbyte is installed already; remove it first"
dpkg -i "$deb" >/dev/null || fail "dpkg -i failed"
# Triggers that dpkg may leave pending (desktop-file-utils' "noawait" one builds the cache
# gio reads), run as apt runs them at the end of an installation.
dpkg --triggers-only --pending >/dev/null 2>&1 || true
trap 'dpkg -r quillbyte >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
[ "$(command -v quillbyte)" = /usr/bin/quillbyte ] || fail "quillbyte is not on the PATH"
env -u DISPLAY -u WAYLAND_DISPLAY quillbyte list | grep -q '^chrono-trigger ' || fail "the installed program does not list its editors"
desktop-file-validate /usr/share/applications/$id.desktop || fail "the installed desktop entry does not validate"
printf 'ZSNES Save State File V143\032\217' > "$work/quest.zst"
if command -v gio >/dev/null; then
  [ "$(gio info -a standard::content-type "$work/quest.zst" | sed -n 's/.*content-type: //p')" = application/x-zsnes-savestate ] \
    || fail "the installed MIME database does not know a ZSNES savestate"
  gio mime application/x-zsnes-savestate | grep -q "$id.desktop" || fail "the desktop does not offer quillbyte for a ZSNES savestate"
fi
if command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null && command -v xprop >/dev/null && command -v gio >/dev/null; then
  # Started from its desktop entry, the launcher's window has the class the entry names.
  cat > "$work/launch.sh" <<'LAUNCH'
set -u
gio launch "$1" || exit 1
win=
for _ in $(seq 50); do
  win=$(xwininfo -root -tree | awk -v c="(\"quillbyte\" \"$2\")" 'index($0, c) {print $1; exit}')
  [ -n "$win" ] && break
  sleep 0.2
done
[ -n "$win" ] || exit 1
# The program started by gio, found by its window: ended by its process id.
pid=$(xprop -id "$win" _NET_WM_PID | sed -n 's/.*= //p')
[ -z "$pid" ] || kill "$pid"
LAUNCH
  class=$(sed -n 's/^StartupWMClass=//p' /usr/share/applications/$id.desktop)
  xvfb-run -a bash "$work/launch.sh" /usr/share/applications/$id.desktop "$class" \
    || fail "starting the desktop entry showed no window of class $class"
fi
dpkg -r quillbyte >/dev/null || fail "dpkg -r failed"
trap 'rm -rf "$work"' EXIT
echo "package: ok, installed and removed ($(basename "$deb"))"
