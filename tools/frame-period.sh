#!/usr/bin/env bash
# The real window's frame period under Xvfb at 1920 x 1080 and 3840 x 2160, side by side: the demo
# event's one strip, and a prize drawn ten a press (as many strips as fit the screen); then the
# demo at 1920 x 1080 silent and with its sounds playing (into SDL's disk driver, at a sound card's
# pace), with the ratio of their tick times.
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
sound_event=$(mktemp -d /tmp/vantor-sound-XXXXXX)
trap 'rm -rf "$strips" "$sound_event"' EXIT
cp -r "$build/demo/imgs" "$build/demo/skins" "$build/demo/setting.txt" "$build/demo/sounds" "$sound_event/"
cp "$build/sounds/fanfare.wav" "$sound_event/sounds/music.wav" # music on the idle board too
start_xvfb 1920x1080 /dev/null
xvfb=$xvfb_pid
silent=$(SDL_AUDIODRIVER=dummy DISPLAY=$xvfb_display "$build/vantor_frame_period" "$sound_event" 2> /dev/null || true)
heard=$(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null DISPLAY=$xvfb_display \
  "$build/vantor_frame_period" "$sound_event" --sound 2> /dev/null || true)
kill "$xvfb"
wait "$xvfb" 2> /dev/null || true
echo "$silent"
echo "$heard"
tick() { sed -n 's/.*(\([0-9.]*\) ms a tick.*/\1/p' <<< "$1"; }
if [ -n "$(tick "$silent")" ] && [ -n "$(tick "$heard")" ]; then
  awk -v a="$(tick "$heard")" -v b="$(tick "$silent")" 'BEGIN { printf "with sound / silent: %.2f of the tick time\n", a / b }'
fi
