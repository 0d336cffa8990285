#!/usr/bin/env bash
# Writes real Super Nintendo savestates made by the bsnes-mercury libretro core
# into OUT_DIR, proves where work RAM lies in them, and (when RetroArch is
# installed) adds the .state files RetroArch itself writes around the same core.
#
#   bash tools/retrostate/make-real-states.sh OUT_DIR
#
# Installs nothing. Needs (Debian packages): cc65, g++, retroarch-dev (libretro.h),
# zlib1g-dev, libretro-bsnes-mercury-accuracy. Optional: the -balanced and
# -performance cores, and retroarch + dbus-daemon for RetroArch's own files.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 OUT_DIR" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
build="$out/build"
mkdir -p "$build"

# ---- tools ------------------------------------------------------------------
missing=()
command -v ca65 >/dev/null && command -v ld65 >/dev/null || missing+=(cc65)
command -v g++ >/dev/null || missing+=(g++)
[ -f /usr/include/libretro-common/libretro.h ] || missing+=(retroarch-dev)
[ -f /usr/include/zlib.h ] || missing+=(zlib1g-dev)
core_of() {  # prints the core .so of a Debian package, if installed
    dpkg -L "$1" 2>/dev/null | grep '_libretro\.so$' | head -n1 || true
}
accuracy=$(core_of libretro-bsnes-mercury-accuracy)
[ -n "$accuracy" ] || missing+=(libretro-bsnes-mercury-accuracy)
if [ ${#missing[@]} -gt 0 ]; then
    echo "missing Debian packages: ${missing[*]}" >&2
    echo "install with: apt-get install -y ${missing[*]}" >&2
    exit 1
fi

harness="$build/harness"
run() {  # runs a command quietly; shows its output only when it fails
    if ! "$@" >"$build/last.log" 2>&1; then
        cat "$build/last.log" >&2
        echo "failed: $*" >&2
        exit 1
    fi
}
g++ -std=c++17 -O1 -Wall -Wextra -I/usr/include/libretro-common \
    -o "$harness" "$here/harness.cpp" -ldl -lz

# ---- cartridges: name, ROM size code, battery RAM size code, padding ----------
variants=(
    "lorom32k           5 0 0"
    "lorom32k-sram8k    5 3 0"
    "lorom256k-sram32k  8 5 0x38000"
)
for v in "${variants[@]}"; do
    read -r name romcode sramcode pad <<<"$v"
    ca65 -D ROM_SIZE_CODE="$romcode" -D SRAM_SIZE_CODE="$sramcode" \
        -o "$build/$name.o" "$here/rom/marker.s"
    ld65 -C "$here/rom/lorom.ld" -D PAD_SIZE="$pad" -o "$out/marker-$name.sfc" "$build/$name.o"
    run "$harness" romsum "$out/marker-$name.sfc"
done

# ---- core states ----------------------------------------------------------------
layout="$out/layout.txt"
: >"$layout"
profiles=(accuracy)
for p in balanced performance; do
    [ -n "$(core_of libretro-bsnes-mercury-$p)" ] && profiles+=("$p")
done
for p in "${profiles[@]}"; do
    core=$(core_of "libretro-bsnes-mercury-$p")
    for v in "${variants[@]}"; do
        read -r name _ sramcode _ <<<"$v"
        state="$out/bsnes-mercury-$p-$name.state"
        run "$harness" save "$core" "$out/marker-$name.sfc" "$state" 120
        run "$harness" locate "$state"
        { echo "== $(basename "$state")"; cat "$build/last.log"; } >>"$layout"
        # Work RAM follows the 0x258-byte header, the battery RAM and 0x284B
        # bytes of system and CPU state.
        sram=$((sramcode > 0 ? 1024 << sramcode : 0))
        found=$(sed -n 's/^wram_offset=//p' "$build/last.log")
        if [ $((found)) -ne $((0x2AA3 + sram)) ]; then
            echo "$state: work RAM at $found, expected 0x2AA3 + $sram" >&2
            exit 1
        fi
    done
done

# ---- proof: a byte patched in the file reaches the running program ----------------
state="$out/bsnes-mercury-accuracy-lorom32k.state"
rom="$out/marker-lorom32k.sfc"
wram=$("$harness" locate "$state" | sed -n 's/^wram_offset=//p')
probe=$(printf '0x%X' $((wram + 0x2000)))
patched="$out/bsnes-mercury-accuracy-lorom32k-probe-C7.state"
run "$harness" poke "$state" "$patched" "$probe" 0xC7
run "$harness" load-and-peek "$accuracy" "$rom" "$patched" --frames 0 0x2000 0x2001
before=$(grep '^\$' "$build/last.log" | tr '\n' ' ')
run "$harness" load-and-peek "$accuracy" "$rom" "$patched" --frames 2 0x2000 0x2001
after=$(grep '^\$' "$build/last.log" | tr '\n' ' ')
{
    echo "== patch file offset $probe (\$7E2000) to C7 in $(basename "$state")"
    echo "after unserialize, 0 frames: $before"
    echo "after unserialize, 2 frames: $after"
} >>"$layout"
if [ "$before" != '$7E2000 C7 $7E2001 5A ' ] || [ "$after" != '$7E2000 C7 $7E2001 C7 ' ]; then
    echo "the patched probe did not reach the running program: $before/ $after" >&2
    exit 1
fi

# ---- RetroArch's own files --------------------------------------------------------
# ra_run COMPRESS AUTOLOAD: runs RetroArch on the lorom32k cartridge for 120
# frames (loading states/*.state.auto first when AUTOLOAD is true) and lets it
# write its auto state on exit; prints that file's path.
ra="$build/retroarch"
ra_run() {
    cat >"$ra/retroarch.cfg" <<EOF
video_driver = "null"
audio_driver = "null"
input_driver = "null"
libretro_directory = "$(dirname "$accuracy")"
libretro_info_path = "/usr/share/libretro/info"
core_info_cache_enable = "false"
savestate_directory = "$ra/states"
savefile_directory = "$ra/states"
system_directory = "$ra/home"
sort_savestates_enable = "false"
sort_savefiles_enable = "false"
savestate_auto_save = "true"
savestate_auto_load = "$2"
savestate_file_compression = "$1"
config_save_on_exit = "false"
history_list_enable = "false"
EOF
    # RetroArch treats a core as unable to save states ("Core does not support
    # save states") unless the core lies in libretro_directory and its .info
    # file in libretro_info_path. GameMode support aborts RetroArch when no
    # D-Bus session bus exists, hence dbus-run-session.
    local log="$ra/log-compress-$1-autoload-$2.txt"
    HOME="$ra/home" XDG_CONFIG_HOME="$ra/home" dbus-run-session -- \
        timeout 60 retroarch -v -c "$ra/retroarch.cfg" -L "$accuracy" "$rom" \
        --max-frames=120 >"$log" 2>&1 || true
    local written
    written=$(ls "$ra/states/"*.state.auto 2>/dev/null | head -n1 || true)
    if [ -z "$written" ] || ! grep -q 'Auto save state to .* succeeded' "$log"; then
        echo "RetroArch wrote no state; from its log $log:" >&2
        grep -E '\[State\]|ERROR' "$log" >&2 || true
        exit 1
    fi
    echo "$written"
}

if ! command -v retroarch >/dev/null || ! command -v dbus-run-session >/dev/null; then
    echo "RetroArch files skipped: needs packages retroarch and dbus-daemon" | tee -a "$layout"
else
    rm -rf "$ra"
    mkdir -p "$ra/home" "$ra/states"
    for compress in false true; do
        rm -f "$ra/states/"*
        written=$(ra_run "$compress" false)
        suffix=$([ "$compress" = true ] && echo "-rzip" || echo "")
        dest="$out/retroarch-1.14-bsnes-mercury-accuracy-lorom32k$suffix.state"
        cp "$written" "$dest"
        run "$harness" unwrap "$dest" "$build/unwrapped.state"
        wrapping=$(cat "$build/last.log")
        run "$harness" locate "$build/unwrapped.state"
        {
            echo "== $(basename "$dest") ($(stat -c %s "$dest") bytes)"
            echo "$wrapping"
            grep '^work RAM' "$build/last.log" | sed 's/^/core state: /'
        } >>"$layout"
        if [ "$compress" = false ]; then
            run "$harness" locate "$dest"
            grep '^work RAM' "$build/last.log" | sed 's/^/whole file: /' >>"$layout"
        fi
    done

    # Round trip through RetroArch: patch the probe in its uncompressed file,
    # let RetroArch load it, run, and save again; the program's copy of the
    # probe in the new file shows the patched byte was used.
    plain="$out/retroarch-1.14-bsnes-mercury-accuracy-lorom32k.state"
    run "$harness" locate "$plain"
    fileram=$(sed -n 's/^wram_offset=//p' "$build/last.log")
    rm -f "$ra/states/"*
    run "$harness" poke "$plain" "$ra/states/marker-lorom32k.state.auto" \
        "$(printf '0x%X' $((fileram + 0x2000)))" 0xD2
    written=$(ra_run false true)
    grep -q 'Auto-loading save state from .* succeeded' "$ra/log-compress-false-autoload-true.txt" ||
        { echo "RetroArch did not load the patched state" >&2; exit 1; }
    mirror=$(od -An -tx1 -j $((fileram + 0x2001)) -N1 "$written" | tr -d ' ')
    echo "== RetroArch loaded its file with \$7E2000 patched to D2; after 120 frames its new file has \$7E2001 = ${mirror^^}" >>"$layout"
    [ "${mirror^^}" = D2 ] || { echo "RetroArch did not pick up the patched probe" >&2; exit 1; }
fi

echo "states and layout.txt written to $out"
grep -E '^(==|size|bytes 4|work RAM|battery|after|RASTATE|rzip|bare|core state|whole file|RetroArch)' "$layout"
