#!/usr/bin/env bash
# The Game Boy, NES and Genesis editors against real emulators: Debian's Gambatte, mGBA and
# Nestopia libretro cores, FCEUX and BlastEm run our own test cartridges
# (tools/retrostate/rom: gameboy.s for a Game Boy and a Game Boy Color, nes.s, genesis.s)
# and save their states. An editor sets a field through the command line in each state,
# the emulator loads the edited state and runs, and the console's memory holds the new
# value. FCEUX and BlastEm run under Xvfb, and are left out when not installed.
#
#   realconsoles_test.sh QUILLBYTE_BINARY
# Exits 77 (skipped) when the emulator packages are not installed.
set -euo pipefail
quillbyte=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
core_of() { # the core .so of a Debian package, if installed
    dpkg -L "$1" 2>/dev/null | grep '_libretro\.so$' | head -n1 || true
}
gambatte=$(core_of libretro-gambatte)
mgba=$(core_of libretro-mgba)
nestopia=$(core_of libretro-nestopia)
if [ -z "$gambatte" ] || [ -z "$mgba" ] || [ -z "$nestopia" ] || ! command -v ca65 >/dev/null ||
    [ ! -f /usr/include/libretro-common/libretro.h ]; then
    echo "skipped: needs Debian packages cc65 retroarch-dev libretro-gambatte libretro-mgba libretro-nestopia"
    exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
rom="$here/tools/retrostate/rom"
harness="$out/harness"
g++ -std=c++17 -O1 -I/usr/include/libretro-common -o "$harness" "$here/tools/retrostate/harness.cpp" -ldl -lz
ca65 -o "$out/dmg.o" "$rom/gameboy.s" && ld65 -C "$rom/gameboy.ld" -o "$out/dmg.gb" "$out/dmg.o"
ca65 -D 'CGB=$80' -o "$out/cgb.o" "$rom/gameboy.s" && ld65 -C "$rom/gameboy.ld" -o "$out/cgb.gbc" "$out/cgb.o"
ca65 -o "$out/nes.o" "$rom/nes.s" && ld65 -C "$rom/nes.ld" -o "$out/test.nes" "$out/nes.o"

# The cartridges leave (address & 0xFF) ^ 0x5A in work RAM (Game Boy) and battery RAM (NES).
#   check NAME CORE ROM FORMAT EDITOR SHOWN_FIELD SHOWN_VALUE ASSIGNMENT MEMORY "ADDR BYTE..." 
check() {
    local name=$1 core=$2 cart=$3 format=$4 editor=$5 field=$6 value=$7 assignment=$8 memory=$9
    local expected=${10}
    local state="$out/$name.state"
    "$harness" save-any "$core" "$cart" "$state" 30 >/dev/null 2>"$out/log" || { cat "$out/log"; exit 1; }
    local shown
    shown=$("$quillbyte" show "$editor" "$state" --json)
    grep -q "\"format\": \"$format\"" <<<"$shown" || { echo "$name: not named $format: $shown"; exit 1; }
    grep -q "\"$field\": $value," <<<"$shown" || grep -q "\"$field\": $value$" <<<"$shown" || { echo "$name: $field not read as $value: $shown"; exit 1; }
    "$quillbyte" set "$editor" "$state" "$assignment"
    local addresses=() want="" peek
    read -r -a pairs <<<"$expected"
    for ((i = 0; i < ${#pairs[@]}; i += 2)); do
        addresses+=("${pairs[i]}")
        want+=$(printf '%04X %s ' "${pairs[i]}" "${pairs[i + 1]}")
    done
    # Gambatte prints its own lines on standard output too.
    peek=$("$harness" peek-memory "$core" "$cart" "$state" --frames 2 "$memory" "${addresses[@]}" 2>"$out/log" |
        grep -E '^[0-9A-F]{4} [0-9A-F]{2}$' | tr '\n' ' ') || { cat "$out/log"; exit 1; }
    if [ "$peek" != "$want" ]; then
        echo "$name: after loading the edited state the core holds $peek, not $want"
        exit 1
    fi
    echo "$name: $assignment, loaded back by the core: $peek"
}

# Pokémon (HelloGB layout): level $CFF2 (0xF2 ^ 0x5A = 168), play time $DA40 (written
# once though the editor keeps it twice: the second is the echo); Pokémon Gold (Rew
# layout): money $D566-$D568, 3 bytes high first (0x3C3D32 = 3947826).
check gambatte-dmg "$gambatte" "$out/dmg.gb" "Gambatte state" pokemon level 168 level=50 bus "0xCFF2 32"
check gambatte-dmg-time "$gambatte" "$out/dmg.gb" "Gambatte state" pokemon time 26 time=77 bus "0xDA40 4D"
check gambatte-cgb "$gambatte" "$out/cgb.gbc" "Gambatte state" pokemon-gold money 3947826 money=123456 bus \
    "0xD566 01 0xD567 E2 0xD568 40"
check mgba-dmg "$mgba" "$out/dmg.gb" "mGBA state" pokemon level 168 coins=1234 bus "0xD5A3 12 0xD5A4 34"
check mgba-cgb "$mgba" "$out/cgb.gbc" "mGBA state" pokemon-gold money 3947826 money=999999 bus \
    "0xD566 0F 0xD567 42 0xD568 3F"
# Final Fantasy I: the first character's hit points at $610A (0x5150 = 20816).
check nestopia "$nestopia" "$out/test.nes" "Nestopia state" final-fantasy-1 character-1.hp 20816 character-1.hp=999 save \
    "0x10A E7 0x10B 03"

# FCEUX, when installed: run under Xvfb with Lua scripts that save its state slot 1 after
# 30 frames, and load it, run 2 frames and write out the battery RAM's bytes.
fceux_test() {
fceux=$(command -v fceux || ls /usr/games/fceux 2>/dev/null || true)
if [ -z "$fceux" ] || ! command -v xvfb-run >/dev/null; then
    echo "FCEUX skipped: needs Debian packages fceux and xvfb"
    return
fi
home="$out/fceux"
mkdir -p "$home"
cp "$out/test.nes" "$home/test.nes"
cat >"$home/save.lua" <<'LUA'
for i = 1, 30 do emu.frameadvance() end
local s = savestate.object(1)
savestate.save(s)
savestate.persist(s)
emu.exit()
LUA
cat >"$home/load.lua" <<'LUA'
savestate.load(savestate.object(1))
for i = 1, 2 do emu.frameadvance() end
local f = io.open("peek.txt", "w")
f:write(string.format("%02X %02X", memory.readbyte(0x610A), memory.readbyte(0x610B)))
f:close()
emu.exit()
LUA
fceux_run() {
    (cd "$home" && HOME="$home" timeout 120 xvfb-run -a "$fceux" --sound 0 --loadlua "$1" test.nes >"$home/log.txt" 2>&1) ||
        { cat "$home/log.txt"; echo "FCEUX failed running $1"; exit 1; }
}
fceux_run save.lua
state="$home/.fceux/fcs/test.fc1"
[ -f "$state" ] || { cat "$home/log.txt"; echo "FCEUX wrote no state"; exit 1; }
shown=$("$quillbyte" show final-fantasy-1 "$state" --json)
grep -q '"format": "FCEUX state' <<<"$shown" || { echo "fceux: format not named: $shown"; exit 1; }
grep -q '"character-1.hp": 20816' <<<"$shown" || { echo "fceux: hit points not read as 20816: $shown"; exit 1; }
"$quillbyte" set final-fantasy-1 "$state" character-1.hp=999
fceux_run load.lua
peek=$(cat "$home/peek.txt")
[ "$peek" = "E7 03" ] || { echo "fceux: after loading the edited state FCEUX holds $peek, not E7 03"; exit 1; }
echo "fceux: character-1.hp=999, loaded back by FCEUX: \$610A $peek"
}
fceux_test

# BlastEm, when installed: run under Xvfb on our own Genesis cartridge; its save-state
# hotkey (`) writes its own format. Shadowrun's Body ($FF0177: 0x77 ^ 0x5A = 44) is set
# in that state, BlastEm loads the edited state (-s), runs and saves again, and its new
# state holds the new value.
blastem_test() {
local blastem
blastem=$(command -v blastem || ls /usr/games/blastem 2>/dev/null || true)
if [ -z "$blastem" ] || ! command -v xvfb-run >/dev/null || [ ! -f /usr/include/xdo.h ]; then
    echo "BlastEm skipped: needs Debian packages blastem, xvfb and libxdo-dev"
    return
fi
local home="$out/blastem"
mkdir -p "$home"
gcc -o "$out/xkeys" "$here/tools/retrostate/xkeys.c" -lxdo
ca65 -o "$out/genesis.o" "$rom/genesis.s" && ld65 -C "$rom/genesis.ld" -o "$home/rom.bin" "$out/genesis.o"
cat >"$home/run.sh" <<SH
#!/usr/bin/env bash
# Starts BlastEm with the arguments, presses its save-state key, then quits it.
SDL_AUDIODRIVER=dummy HOME="$home" "$blastem" -g "\$@" >>"$home/log.txt" 2>&1 &
pid=\$!
sleep 4
"$out/xkeys" grave
sleep 2
"$out/xkeys" Escape
sleep 1
kill \$pid 2>/dev/null
wait \$pid 2>/dev/null
exit 0
SH
local state="$home/.local/share/blastem/rom/quicksave.state"
timeout 120 xvfb-run -a bash "$home/run.sh" "$home/rom.bin"
[ -f "$state" ] || { cat "$home/log.txt"; echo "BlastEm wrote no state"; exit 1; }
mv "$state" "$home/edited.state"
local shown
shown=$("$quillbyte" show shadowrun "$home/edited.state" --json)
grep -q '"format": "BlastEm state"' <<<"$shown" || { echo "blastem: format not named: $shown"; exit 1; }
grep -q '"body": 44' <<<"$shown" || { echo "blastem: Body not read as 44: $shown"; exit 1; }
"$quillbyte" set shadowrun "$home/edited.state" body=7
timeout 120 xvfb-run -a bash "$home/run.sh" -s "$home/edited.state" "$home/rom.bin"
grep -q "Loaded $home/edited.state" "$home/log.txt" || { cat "$home/log.txt"; echo "BlastEm did not load the edited state"; exit 1; }
[ -f "$state" ] || { cat "$home/log.txt"; echo "BlastEm wrote no state after loading"; exit 1; }
shown=$("$quillbyte" show shadowrun "$state" --json)
grep -q '"body": 7' <<<"$shown" || { echo "blastem: after loading the edited state BlastEm holds: $shown"; exit 1; }
echo "blastem: body=7, loaded by BlastEm, which saved it again with Body 7"
}
blastem_test
