#!/usr/bin/env bash
# The real window's frame period under Xvfb at 1920 x 1080 and 3840 x 2160, side by side: the demo
# event's one strip, and a prize drawn ten a press (as many strips as fit the screen).
#   tools/frame-period.sh [build folder]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/../tests/support/xvfb.sh"
strips=$(mktemp -d /tmp/vantor-strips-XXXXXX)
trap 'rm -rf "$strips"' EXIT
cp -r "$build/demo/imgs" "$build/demo/skins" "$strips/"
printf '奖项=大奖:60;\n每次抽取=大奖:10;\n' > "$strips/setting.txt"
for size in 1920x1080 3840x2160; do
  for event in "$build/demo" "$strips"; do
    start_xvfb "$size" /dev/null
    xvfb=$xvfb_pid
    DISPLAY=$xvfb_display "$build/vantor_frame_period" "$event" 2> /dev/null || echo "$size: no measurement"
    kill "$xvfb"
    wait "$xvfb" 2> /dev/null || true
  done
done
