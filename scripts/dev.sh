#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program or the tests.
#   scripts/dev.sh run    build and start the launcher
#   scripts/dev.sh test   build and run every test through CTest
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make qt6-base-dev libxdo-dev zlib1g-dev xvfb xauth fonts-dejavu-core desktop-file-utils appstream)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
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
    install_missing
    build
    cd build
    ctest --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: scripts/dev.sh run|test" >&2
    exit 64
    ;;
esac
