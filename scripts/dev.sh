#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program or the tests.
#   scripts/dev.sh run    build and start the launcher
#   scripts/dev.sh test   build and run every test through CTest
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make qt6-base-dev libxdo-dev zlib1g-dev xvfb xauth fonts-dejavu-core)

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

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc)"
}

case "${1:-}" in
  run)
    install_missing
    build
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display: DISPLAY and WAYLAND_DISPLAY are unset, so the window cannot be shown."
      echo "Run it from a desktop session, or under a virtual X server:  xvfb-run -a ./build/quillbyte"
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
