#!/usr/bin/env bash
# The command line's answers and exit statuses, without a window: cli.sh <build folder>
set -uo pipefail
vantor=$(cd "$1" && pwd)/vantor
demo=$(cd "$1" && pwd)/demo
failures=0
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
# The messages as written, whatever the language of the machine.
export LC_ALL=C.UTF-8
unset LANGUAGE LC_MESSAGES LANG

# expect <status> <text on stdout or ""> <lines on stderr or -> -- <arguments>
expect() {
  local status=$1 text=$2 lines=$3
  shift 4
  timeout 60 "$vantor" "$@" > "$out" 2> "$err"
  local got=$?
  local problem=""
  [ "$got" = "$status" ] || problem="exit status $got, not $status"
  [ -z "$text" ] || grep -qF -- "$text" "$out" || problem="$problem; no \"$text\" on stdout"
  [ "$lines" = - ] || [ "$(wc -l < "$err")" = "$lines" ] || problem="$problem; $(wc -l < "$err") lines on stderr, not $lines"
  if [ -n "$problem" ]; then
    echo "FAIL: vantor $*: $problem"
    cat "$out" "$err"
    failures=$((failures + 1))
  else
    echo "ok: vantor $*"
  fi
}

expect 0 "Usage: vantor [OPTION]... [EVENT_DIR]" 0 -- --help
expect 0 "允许重复中奖=否" 0 -- --help
expect 0 "otherwise keeps the thumbnails in \$XDG_CACHE_HOME/vantor/ (~/.cache/vantor/)" 0 -- --help
expect 0 "vantor 1." 0 -- --version
expect 2 "" 1 -- --bogus
expect 2 "" 1 -- /no/such/event
expect 2 "" 1 -- "$demo" "$demo"
expect 0 "The event will run." - -- --check "$demo"
# No display at all, or one that does not answer: one line and the end, never an invisible draw
# on SDL's off-screen driver. The rehearsal then judges a 1920 x 1080 screen and says so.
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
for display in "" ":97531"; do
  if [ -n "$display" ]; then export DISPLAY=$display; fi
  expect 1 "" 1 -- "$demo"
  grep -q "no display" "$err" || { echo "FAIL: the no-display line does not say so"; failures=$((failures + 1)); }
  expect 0 "Screen: 1920 x 1080 (assumed: no display here)" 0 -- --check "$demo"
done
unset DISPLAY

# The sounds: each format organisers bring plays, as the rehearsal decodes it; a file that does not
# is named, and the event still runs. The files are made from the default fanfare.
sounds_event=$(mktemp -d)
cp -r "$demo/imgs" "$demo/setting.txt" "$sounds_event/"
mkdir "$sounds_event/sounds"
wav=$(cd "$1" && pwd)/sounds/fanfare.wav
oggenc -Q -o "$sounds_event/sounds/roll.ogg" "$wav"
lame --quiet "$wav" "$sounds_event/sounds/fanfare.mp3"
flac -s -o "$sounds_event/sounds/music.flac" "$wav"
expect 0 "music on the board: sounds/music.flac" 0 -- --check "$sounds_event"
for said in "roll while the strip runs: sounds/roll.ogg" "fanfare for the winner: sounds/fanfare.mp3" "The event will run."; do
  grep -qF "$said" "$out" || { echo "FAIL: --check does not say \"$said\""; failures=$((failures + 1)); }
done
mv "$sounds_event/sounds/fanfare.mp3" "$sounds_event/sounds/music.mp3"
rm "$sounds_event/sounds/roll.ogg" "$sounds_event/sounds/music.flac"
cp "$wav" "$sounds_event/sounds/roll.wav"
head -c 3000 /dev/urandom > "$sounds_event/sounds/fanfare.mp3"
expect 0 "sounds/fanfare.mp3 does not play" 0 -- --check "$sounds_event"
grep -c "does not play" "$out" | grep -qx 1 || { echo "FAIL: only the broken file is named"; cat "$out"; failures=$((failures + 1)); }

# Files that would keep a decoder for ever or flood standard error: the rehearsal ends (within
# expect's minute) and names each. A tracker module that loops for ever, named roll.ogg:
rm -f "$sounds_event"/sounds/*
source "$(dirname "$0")/support/looping-module.sh"
looping_module "$sounds_event/sounds/roll.ogg"
# Six minutes of silence as the fanfare: refused by its length before it is decoded.
head -c $((8000 * 2 * 360)) /dev/zero | oggenc -Q -r -R 8000 -C 1 -q -1 -o "$sounds_event/sounds/fanfare.ogg" -
# A short silence as the music: it plays, and nothing is heard.
head -c 96000 /dev/zero | oggenc -Q -r -R 48000 -C 1 -o "$sounds_event/sounds/music.ogg" -
expect 0 "sounds/roll.ogg does not play (not OGG, MP3, WAV or FLAC inside)" 0 -- --check "$sounds_event"
for said in "sounds/fanfare.ogg does not play (6 minutes long" "sounds/music.ogg decodes as silence"; do
  grep -qF "$said" "$out" || { echo "FAIL: no \"$said\""; cat "$out"; failures=$((failures + 1)); }
done
# An MP3 damaged every 300 bytes: its decoder's complaints are held to a few lines.
rm -f "$sounds_event"/sounds/*
parts=$(mktemp -d)
lame --quiet "$wav" "$parts/whole.mp3"
(cd "$parts" && split -b 300 whole.mp3 part. && for p in part.*; do cat "$p"; printf '\x12\x34\x56'; done > damaged.mp3)
for _ in 1 2 3 4 5 6 7 8; do cat "$parts/damaged.mp3"; done > "$sounds_event/sounds/fanfare.mp3"
rm -rf "$parts"
expect 0 "fanfare for the winner: sounds/fanfare.mp3" - -- --check "$sounds_event"
if [ "$(wc -l < "$err")" -le 12 ] && grep -q "more lines from the sound decoders left out" "$err"; then
  echo "ok: the decoder's complaints held to a few lines"
else
  echo "FAIL: $(wc -l < "$err") lines on stderr for a damaged MP3"
  failures=$((failures + 1))
fi
rm -rf "$sounds_event"

# A second copy on an event folder another copy holds: one line, status 1, before any window.
exec 9< "$demo"
flock 9
expect 1 "" 1 -- "$demo"
grep -q "already open in another copy" "$err" || { echo "FAIL: the second copy does not say why"; failures=$((failures + 1)); }
exec 9<&-

# Under a Chinese locale the organiser reads Chinese: the rehearsal, --help and the error lines.
LC_ALL=zh_CN.UTF-8 expect 0 "活动可以进行" - -- --check "$demo"
LC_ALL=zh_CN.UTF-8 expect 0 "用法：vantor [选项]... [活动文件夹]" 0 -- --help
LC_ALL=zh_CN.UTF-8 expect 2 "" 1 -- --frobnicate
grep -q "未知选项 --frobnicate" "$err" || { echo "FAIL: the error line is not in Chinese: $(cat "$err")"; failures=$((failures + 1)); }

[ $failures -eq 0 ] && echo "all command-line checks passed"
exit $((failures > 0))
