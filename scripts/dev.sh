#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program or the tests.
#   scripts/dev.sh run        build and start the launcher
#   scripts/dev.sh test       build and run every test through CTest (build/)
#   scripts/dev.sh sanitize   build the tests with AddressSanitizer and UndefinedBehaviorSanitizer
#                             (clang, build-sanitize/) and run them with a 20-second run of each
#                             fuzz target (QB_FUZZ_SECONDS); any finding fails
#   scripts/dev.sh fuzz [SECONDS]   run every fuzz target for SECONDS each (default 300)
#   scripts/dev.sh package    build the program and its Debian package (cpack -G DEB), install
#                             it with dpkg -i, check the installed program and desktop entry,
#                             and remove it again (as root; CI runs it)
set -euo pipefail
cd "$(dirname "$0")/.."

# What the program needs to build and run; the tests need more, the sanitizer build more still.
program_packages=(cmake ninja-build g++ qt6-base-dev libxdo-dev zlib1g-dev fonts-dejavu-core)
test_packages=(xvfb xauth x11-utils desktop-file-utils appstream shared-mime-info libglib2.0-bin libxml2-utils dpkg-dev file
               # real emulator cores and our own test cartridges, for the savestate tests
               cc65 retroarch-dev libretro-bsnes-mercury-accuracy dbus-daemon
               libretro-gambatte libretro-mgba libretro-nestopia fceux blastem)
sanitize_packages=(clang libclang-rt-14-dev)

# install_missing [test|sanitize]: the program's packages, and those of the tests or of the
# sanitizer build as well.
install_missing() {
  local wanted=("${program_packages[@]}")
  case "${1:-}" in
    test) wanted+=("${test_packages[@]}") ;;
    sanitize) wanted+=("${test_packages[@]}" "${sanitize_packages[@]}") ;;
  esac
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

# configure DIR ARGS...: a build folder for Ninja; one left by another generator is
# configured afresh (CMake cannot switch a folder's generator).
configure() {
  local dir=$1; shift
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

# build [TARGET]: configure, then build TARGET (default: everything, the tests included).
build() {
  configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j "$(nproc)" ${1:+--target "$1"}
}

# Sanitizer build (clang, build-sanitize/): the tests and the fuzz targets (no benchmark),
# little optimisation, line tables for the reports. The folder is kept between runs.
build_sanitized() {
  configure build-sanitize -DQUILLBYTE_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Sanitize \
    -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -gline-tables-only"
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
      exit 4
    fi
    exec ./build/quillbyte
    ;;
  test)
    install_missing test
    start=$SECONDS
    build
    built=$SECONDS
    status=0
    (cd build && ctest --output-on-failure -j "$(nproc)") || status=$?
    echo "Build took $((built - start)) s; tests took $((SECONDS - built)) s."
    exit $status
    ;;
  sanitize)
    install_missing sanitize
    start=$SECONDS
    build_sanitized
    built=$SECONDS
    status=0
    (cd build-sanitize && ctest --output-on-failure -j "$(nproc)") || status=$?
    echo "Sanitizer build took $((built - start)) s; its tests and fuzz runs took $((SECONDS - built)) s."
    exit $status
    ;;
  package)
    install_missing test
    build quillbyte
    cmake --build build --target quillbyte_icon_files
    bash tests/install/check_package.sh build --install
    ;;
  fuzz)
    install_missing sanitize
    build_sanitized
    for f in build-sanitize/fuzz/*_fuzz; do
      name=$(basename "$f")
      mkdir -p "build-sanitize/fuzz/found/$name"
      "$f" -max_total_time="${2:-300}" -max_len=4096 -artifact_prefix=build-sanitize/fuzz/ \
        "build-sanitize/fuzz/found/$name" "fuzz/corpus/$name"
    done
    ;;
  *)
    echo "usage: scripts/dev.sh run|test|sanitize|package|fuzz [SECONDS]" >&2
    exit 64
    ;;
esac
