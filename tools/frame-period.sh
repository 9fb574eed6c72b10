#!/usr/bin/env bash
# The real window's frame period under Xvfb at 1920 x 1080 and 3840 x 2160, side by side:
#   tools/frame-period.sh [build folder]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
for size in 1920x1080 3840x2160; do
  display=":$((150 + RANDOM % 100))"
  Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
  sleep 1
  DISPLAY=$display "$build/vantor_frame_period" "$build/demo" 2> /dev/null || echo "$size: no measurement"
  kill "$xvfb"
  wait "$xvfb" 2> /dev/null || true
done
