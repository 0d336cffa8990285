#!/usr/bin/env bash
# Live editing against a real RetroArch: Debian's RetroArch runs our own Super Nintendo
# cartridge in bsnes-mercury and our Game Boy cartridge in mGBA, each with network commands
# on a free loopback port. show reads the values the cartridge stored, set changes the
# running game's memory (read back here with READ_CORE_MEMORY), and a game of another
# console and a port nobody answers on are refused with exit 3 and a message.
#
#   realretroarch_test.sh QUILLBYTE_BINARY
# Exits 77 (skipped) when the packages are not installed.
set -euo pipefail
quillbyte=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
core_of() { # the core .so of a Debian package, if installed
    dpkg -L "$1" 2>/dev/null | grep '_libretro\.so$' | head -n1 || true
}
bsnes=$(core_of libretro-bsnes-mercury-accuracy)
mgba=$(core_of libretro-mgba)
if [ -z "$bsnes" ] || [ -z "$mgba" ] || ! command -v ca65 >/dev/null || ! command -v retroarch >/dev/null ||
    ! command -v dbus-run-session >/dev/null || ! command -v python3 >/dev/null; then
    echo "skipped: needs Debian packages cc65 retroarch dbus-daemon python3 libretro-bsnes-mercury-accuracy libretro-mgba"
    exit 77
fi
out=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$out"
}
trap cleanup EXIT
rom="$here/tools/retrostate/rom"
ca65 -D ROM_SIZE_CODE=5 -D SRAM_SIZE_CODE=0 -o "$out/snes.o" "$rom/marker.s"
ld65 -C "$rom/lorom.ld" -D PAD_SIZE=0 -o "$out/marker.sfc" "$out/snes.o"
ca65 -o "$out/dmg.o" "$rom/gameboy.s" && ld65 -C "$rom/gameboy.ld" -o "$out/dmg.gb" "$out/dmg.o"

# ra PORT COMMAND: RetroArch's reply to one network command (empty after 2 s of silence).
ra() {
    python3 - "$1" "$2" <<'EOF'
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.settimeout(2)
s.sendto(sys.argv[2].encode(), ("127.0.0.1", int(sys.argv[1])))
try:
    print(s.recv(65536).decode().strip())
except socket.timeout:
    pass
EOF
}
free_port() {
    python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# start NAME CORE ROM: RetroArch on ROM with network commands on a free port; sets $port.
start() {
    local name=$1 core=$2 cart=$3 home="$out/$1"
    mkdir -p "$home"
    port=$(free_port)
    cat >"$home/retroarch.cfg" <<EOF
video_driver = "null"
audio_driver = "null"
input_driver = "null"
libretro_directory = "$(dirname "$core")"
libretro_info_path = "/usr/share/libretro/info"
core_info_cache_enable = "false"
savestate_directory = "$home"
savefile_directory = "$home"
system_directory = "$home"
config_save_on_exit = "false"
history_list_enable = "false"
network_cmd_enable = "true"
network_cmd_port = "$port"
EOF
    # GameMode support aborts RetroArch when no D-Bus session bus exists. RetroArch runs
    # in a process group of its own, ended as a whole by stop and on exit.
    HOME="$home" XDG_CONFIG_HOME="$home" setsid dbus-run-session -- \
        timeout --foreground 120 retroarch -v -c "$home/retroarch.cfg" -L "$core" "$cart" >"$home/log" 2>&1 &
    pids+=($!)
    for _ in $(seq 1 60); do
        case "$(ra "$port" GET_STATUS)" in
            "GET_STATUS PLAYING"*) return 0 ;;
        esac
        sleep 0.5
    done
    echo "$name: RetroArch did not start playing; its log:"
    tail -n 20 "$home/log"
    exit 1
}
stop() {
    kill -- "-${pids[-1]}" 2>/dev/null || true
}

# expect_refusal NAME MESSAGE ARGS...: quillbyte exits 3 and says MESSAGE.
expect_refusal() {
    local name=$1 message=$2 status=0
    shift 2
    "$quillbyte" "$@" >"$out/stdout" 2>"$out/stderr" || status=$?
    [ "$status" = 3 ] || { echo "$name: exit $status, not 3: $(cat "$out/stderr")"; exit 1; }
    grep -q "$message" "$out/stderr" || { echo "$name: no \"$message\" in: $(cat "$out/stderr")"; exit 1; }
    echo "$name: refused: $(cat "$out/stderr")"
}

# Super Nintendo: the cartridge leaves (a & 0xFF) ^ 0x5A in work RAM, so Chrono's HP (16
# bits at $7E2603) reads 0x5E59 = 24153; 999 is E7 03.
start snes "$bsnes" "$out/marker.sfc"
status=$(ra "$port" GET_STATUS)
echo "bsnes-mercury: $status"
begin=$(date +%s%N)
shown=$("$quillbyte" show chrono-trigger "retroarch:127.0.0.1:$port" --json)
echo "bsnes-mercury: show read 128 KiB of work RAM in $((($(date +%s%N) - begin) / 1000000)) ms"
grep -q '"chrono.hp": 24153,' <<<"$shown" || { echo "bsnes-mercury: Chrono's HP not read as 24153: $shown"; exit 1; }
grep -q '"format": "RetroArch: ' <<<"$shown" || { echo "bsnes-mercury: the game is not named: $shown"; exit 1; }
"$quillbyte" set chrono-trigger "retroarch:127.0.0.1:$port" chrono.hp=999
sleep 0.2
peek=$(ra "$port" "READ_CORE_MEMORY 7e2600 6")
[ "$peek" = "READ_CORE_MEMORY 7e2600 5A 5B 58 E7 03 5F" ] || { echo "bsnes-mercury: after set the game holds: $peek"; exit 1; }
echo "bsnes-mercury: set chrono.hp=999, the running game holds: $peek"
expect_refusal "Game Boy editor on a Super Nintendo game" "super_nes" show pokemon "retroarch:127.0.0.1:$port"
stop

# Game Boy under mGBA: the Pokémon editor's level at $CFF2 is 0xF2 ^ 0x5A = 168; coins are
# $D5A3-$D5A4, packed digits.
start mgba "$mgba" "$out/dmg.gb"
echo "mGBA: $(ra "$port" GET_STATUS)"
shown=$("$quillbyte" show pokemon "retroarch:127.0.0.1:$port" --json)
grep -q '"level": 168,' <<<"$shown" || { echo "mGBA: level not read as 168: $shown"; exit 1; }
"$quillbyte" set pokemon "retroarch:127.0.0.1:$port" coins=1234
sleep 0.2
peek=$(ra "$port" "READ_CORE_MEMORY d5a2 4")
[ "$peek" = "READ_CORE_MEMORY d5a2 F8 12 34 FF" ] || { echo "mGBA: after set the game holds: $peek"; exit 1; }
echo "mGBA: set coins=1234, the running game holds: $peek"
expect_refusal "Super Nintendo editor on a Game Boy game" "game_boy" show chrono-trigger "retroarch:127.0.0.1:$port"
stop

silent=$(free_port)
expect_refusal "a port nobody answers on" "does not answer" show chrono-trigger "retroarch:127.0.0.1:$silent"
