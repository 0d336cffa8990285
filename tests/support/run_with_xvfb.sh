#!/usr/bin/env bash
# Runs one test program against its own Xvfb server, started and stopped here.
set -u
program="$1"; shift
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is missing: install the xvfb package" >&2
  exit 1
fi
for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null' EXIT
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.05
done
DISPLAY="$display" QT_QPA_PLATFORM=xcb "$program" "$@"
