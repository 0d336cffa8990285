#!/usr/bin/env bash
# Editors against a real Super Nintendo emulator: the bsnes-mercury libretro core runs
# our own test cartridge (tools/retrostate) and saves its state, and RetroArch wraps the
# same core's state in its own files. The Chrono Trigger editor reads a known work-RAM
# value from each file, sets it, and the core, given the edited state, holds the new
# value in work RAM.
#
#   realemulator_test.sh QUILLBYTE_BINARY
# Exits 77 (skipped) when the emulator packages are not installed.
set -euo pipefail
quillbyte=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
core=$(dpkg -L libretro-bsnes-mercury-accuracy 2>/dev/null | grep '_libretro\.so$' | head -n1 || true)
if [ -z "$core" ] || ! command -v ca65 >/dev/null || [ ! -f /usr/include/libretro-common/libretro.h ]; then
    echo "skipped: needs Debian packages cc65 retroarch-dev libretro-bsnes-mercury-accuracy"
    exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash "$here/tools/retrostate/make-real-states.sh" "$out" >"$out/make.log" 2>&1 || {
    cat "$out/make.log"
    exit 1
}
harness="$out/build/harness"
rom="$out/marker-lorom32k.sfc"

# Chrono's HP is the 16-bit value at ZSNES offset 0x3216, work RAM $7E2603: the
# cartridge leaves (a & 0xFF) ^ 0x5A there, 0x59 then 0x5E.
checked=0
for state in "$out"/bsnes-mercury-accuracy-lorom32k.state "$out"/retroarch-1.14-*lorom32k*.state; do
    [ -f "$state" ] || continue
    name=$(basename "$state")
    shown=$("$quillbyte" show chrono-trigger "$state" --json)
    grep -q '"chrono.hp": 24153,' <<<"$shown" || { echo "$name: Chrono's HP not read as 24153: $shown"; exit 1; }
    grep -q '"format": "' <<<"$shown" || { echo "$name: no format named: $shown"; exit 1; }
    "$quillbyte" set chrono-trigger "$state" chrono.hp=999
    case "$name" in
        retroarch-*) "$harness" unwrap "$state" "$out/core.state" >/dev/null ;;
        *) cp "$state" "$out/core.state" ;;
    esac
    peek=$("$harness" load-and-peek "$core" "$rom" "$out/core.state" --frames 2 0x2603 0x2604 | tr '\n' ' ')
    if [ "$peek" != '$7E2603 E7 $7E2604 03 ' ]; then
        echo "$name: after loading the edited state the core holds $peek, not E7 03"
        exit 1
    fi
    echo "$name: edited, and loaded back by bsnes-mercury with HP 999"
    checked=$((checked + 1))
done
[ "$checked" -ge 1 ] || { echo "no state was written"; exit 1; }
