#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program or the tests.
#   scripts/dev.sh run    build and start the launcher
#   scripts/dev.sh test   build and run every test through CTest, then again built with
#                         AddressSanitizer and UndefinedBehaviorSanitizer (clang, build-sanitize/)
#                         with short fixed-seed fuzz runs; any finding fails
#   scripts/dev.sh fuzz [SECONDS]   run every fuzz target for SECONDS each (default 300)
set -euo pipefail
cd "$(dirname "$0")/.."

# What the program needs to build and run; the tests need the rest as well.
program_packages=(cmake g++ make qt6-base-dev libxdo-dev zlib1g-dev fonts-dejavu-core)
test_packages=(xvfb xauth desktop-file-utils appstream clang libclang-rt-14-dev
               # a real Super Nintendo emulator core and our own test cartridge, for the savestate test
               cc65 retroarch-dev libretro-bsnes-mercury-accuracy dbus-daemon)

# install_missing [all]: the program's packages, or with "all" the tests' too.
install_missing() {
  local wanted=("${program_packages[@]}")
  [ "${1:-}" = all ] && wanted+=("${test_packages[@]}")
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# build [TARGET]: configure, then build TARGET (default: everything, the tests included).
build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc)" ${1:+--target "$1"}
}

# Sanitizer build: only what the tests need (no benchmark), little optimisation, line
# tables for the reports. The folder is kept between runs.
build_sanitized() {
  cmake -S . -B build-sanitize -DQUILLBYTE_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Sanitize \
    -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -gline-tables-only" >/dev/null
  cmake --build build-sanitize -j "$(nproc)"
}

case "${1:-}" in
  run)
    install_missing
    # Only the program: a first start does not wait for the tests to compile.
    build quillbyte
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display: DISPLAY and WAYLAND_DISPLAY are unset, so the window cannot be shown."
      echo "Run it from a desktop session (a terminal inside it, or its menu entry once installed)."
      echo "For automated use only (screenshots, tests), a virtual X server works:  xvfb-run -a ./build/quillbyte"
      exit 2
    fi
    exec ./build/quillbyte
    ;;
  test)
    install_missing all
    build
    (cd build && ctest --output-on-failure -j "$(nproc)")
    start=$SECONDS
    build_sanitized
    (cd build-sanitize && ctest --output-on-failure -j "$(nproc)")
    echo "Sanitizer build and tests took $((SECONDS - start)) s."
    ;;
  fuzz)
    install_missing all
    build_sanitized
    for f in build-sanitize/fuzz/*_fuzz; do
      name=$(basename "$f")
      mkdir -p "build-sanitize/fuzz/found/$name"
      "$f" -max_total_time="${2:-300}" -max_len=4096 -artifact_prefix=build-sanitize/fuzz/ \
        "build-sanitize/fuzz/found/$name" "fuzz/corpus/$name"
    done
    ;;
  *)
    echo "usage: scripts/dev.sh run|test|fuzz [SECONDS]" >&2
    exit 64
    ;;
esac
