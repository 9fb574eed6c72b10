#!/usr/bin/env bash
# The real window's frame period under Xvfb at 1920 x 1080 and 3840 x 2160, side by side:
#   tools/frame-period.sh [build folder]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/../tests/support/xvfb.sh"
for size in 1920x1080 3840x2160; do
  start_xvfb "$size" /dev/null
  xvfb=$xvfb_pid
  DISPLAY=$xvfb_display "$build/vantor_frame_period" "$build/demo" 2> /dev/null || echo "$size: no measurement"
  kill "$xvfb"
  wait "$xvfb" 2> /dev/null || true
done
