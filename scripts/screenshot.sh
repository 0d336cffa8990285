#!/usr/bin/env bash
# Takes the screenshot the AppStream metainfo shows (data/screenshots/super-mario-rpg.png):
# the installed program on a virtual X server, the Super Mario RPG editor open on a ZSNES
# savestate whose values are set through the command line.
#   scripts/screenshot.sh BUILD_DIR [OUTPUT.png] [dark]
# With "dark", the program runs under a dark KDE colour scheme (Qt's KDE platform theme
# reads kdeglobals), to look at text over the painted backgrounds. Needs xvfb-run, xwininfo (x11-utils) and import (ImageMagick).
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "${2:-$(dirname "$0")/../data/screenshots/super-mario-rpg.png}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Installed, the program keeps its settings in the per-user state folder, here a scratch one.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
export XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config
# Drawn at twice the size, as on a high-density screen: software centres show it large.
export QT_SCALE_FACTOR=${QT_SCALE_FACTOR:-2}
if [ "${3:-}" = dark ]; then
  mkdir -p "$XDG_CONFIG_HOME"
  # Breeze Dark's colours, as KDE writes them.
  cat > "$XDG_CONFIG_HOME/kdeglobals" <<'KDE'
[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252
[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252
[Colors:View]
BackgroundNormal=35,38,41
ForegroundNormal=252,252,252
[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252
KDE
  export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
fi
bin=$work/prefix/bin/quillbyte

# A ZSNES savestate as long as the editor needs, then a party in mid-game.
state=$work/mario.zst
{ printf 'ZSNES Save State File V143\032\217'; head -c $((0x44E10 - 28)) /dev/zero; } > "$state"
"$bin" set super-mario-rpg "$state" coins=731 frog-coins=42 cookies-stored-yoshi-s-island=12 \
  mario.level=18 mario.experience=2410 mario.hp=154 mario.available-hp=131 mario.fp=58 mario.available-fp=41 \
  mario.attack=88 mario.defense=71 mario.agility=40 mario.magic-power=52 mario.magic-defense=47 >/dev/null

cat > "$work/shoot.sh" <<'SHOT'
set -euo pipefail
"$1" open super-mario-rpg "$2" &
app=$!
for _ in $(seq 50); do
  id=$(xwininfo -root -tree | awk '/"Super Mario RPG/ {print $1; exit}')
  [ -n "$id" ] && break
  sleep 0.2
done
[ -n "$id" ] || { kill "$app"; echo "screenshot: the window did not appear" >&2; exit 1; }
sleep 1
import -window "$id" "$3"
kill "$app"
SHOT
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/shoot.sh" "$bin" "$state" "$out"
echo "$out"
