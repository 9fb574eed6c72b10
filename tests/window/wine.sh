#!/usr/bin/env bash
# The Windows program's real window under wine and Xvfb, read on screenshots as the Linux window
# tests read theirs: wine.sh <the Windows build folder> <the portable folder, as the zip unpacks>
# The demo event's board is drawn; an event of Chinese names is drawn to the reveal and its winner
# is in the record; Esc ends the program with 0; the installer installs and uninstalls.
set -euo pipefail
build=$(cd "$1" && pwd)
portable=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/vantor-wine-XXXXXX)
failures=0
pid=""

source "$root/tests/support/xvfb.sh"
source "$root/tests/support/wine.sh"
source "$root/tests/support/window-helpers.sh"
deps=$(sed -n 's/^CMAKE_PREFIX_PATH:[A-Z]*=//p' "$build/CMakeCache.txt")
wine_setup "$build/wine" "$deps"
# The program runs on what the zip holds alone, as on a machine that never saw the build: no path to
# the libraries' prefix, the shipped DLLs before any of wine's own of the same name (zlib1), and no
# launchers written into the home folder by wine's menu builder when the installer makes shortcuts.
unset WINEPATH
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d;zlib1=n,b"
start_xvfb 1280x720 "$work/xvfb.log"
export DISPLAY=$xvfb_display
# A wine server left from the build (which ran the generators without a display) would keep its
# display-less desktop: this run starts its own.
"$wineserver" -k 2> /dev/null || true
"$wineserver" -w 2> /dev/null || true
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2> /dev/null || true
  "$wineserver" -k 2> /dev/null || true
  kill "$xvfb_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
  tail -n 20 "$work"/*.log 2> /dev/null || true
}
pass() { echo "ok: $*"; }
# Starts the program in an event folder (as a double-click in Explorer does: the folder is the
# working folder and holds the program), and waits for its photos to load.
start() {
  log=$work/$(basename "$1").log
  (cd "$1" && exec "$wine_binary" ./vantor.exe) > "$log" 2>&1 &
  pid=$!
  # A loaded machine may take minutes under wine: the limit only ends a hang.
  for _ in $(seq 360); do
    grep -q "photos loaded" "$log" 2> /dev/null && break
    sleep 0.5
  done
  grep -q "photos loaded" "$log" || fail "$(basename "$1"): no photos loaded within 3 minutes: $(grep -v Pango "$log" | tail -n 5)"
  sleep 2
}
stop() {
  xdotool key Escape
  wait_exit 60
  [ "$status" != running ] || fail "$(basename "$log" .log): still running a minute after Esc"
}

# -- Every library that ships has its licence beside it.
unlicensed=""
for dll in "$portable"/*.dll; do
  entry=$(grep -F "$(basename "$dll"): " "$portable/licences/README.txt" 2> /dev/null | cut -d' ' -f2)
  [ -n "$entry" ] && [ -s "$portable/licences/$entry" ] || unlicensed+=" $(basename "$dll")"
done
if [ -z "$unlicensed" ] && [ -s "$portable/licences/LGPL-2.1.txt" ]; then
  pass "every DLL's licence ships: $(ls "$portable/licences" | wc -l) files"
else
  fail "no licence for:$unlicensed"
fi

# -- A Windows older than 10 version 1903 ignores the manifest's UTF-8 code page: emulated with the
# setting's value made unknown in a copy of the program, --check names the cause.
old_windows=$work/old-windows
cp -r "$portable" "$old_windows"
LC_ALL=C sed -i 's|WindowsSettings">UTF-8</activeCodePage>|WindowsSettings">Leg-8</activeCodePage>|' "$old_windows/vantor.exe"
(cd "$old_windows" && "$wine_binary" ./vantor.exe --check .) > "$work/old-windows.txt" 2>&1 || true
if grep -q "Windows 10 version 1903 or later is needed" "$work/old-windows.txt"; then
  pass "a Windows without UTF-8 names is named as the cause"
else
  fail "a Windows without UTF-8 names: no word of why"
fi

# -- The demo event as the zip unpacks: the rehearsal's answers on standard output, then its board.
demo=$work/demo
cp -r "$portable" "$demo"
if (cd "$demo" && "$wine_binary" ./vantor.exe --check .) > "$work/check.txt" 2>&1 &&
  grep -q "^Prizes, in the order" "$work/check.txt" && grep -q "participants take part" "$work/check.txt"; then
  pass "--check answers on standard output"
else
  fail "--check: $(tail -n 5 "$work/check.txt")"
fi
# In a console (wine's, on a terminal of its own), the answers show their Chinese as it is.
(cd "$demo" && script -qec "$wine_binary ./vantor.exe --check ." "$work/console.raw") > /dev/null 2>&1 || true
sed -e 's/\x1b\[[?0-9;]*[a-zA-Z]//g' "$work/console.raw" | tr -d '\r' > "$work/console.txt"
if grep -q "1\. 特等奖: 1 winner" "$work/console.txt"; then
  pass "--check in a console shows the Chinese names"
else
  fail "--check in a console: $(sed -n 3p "$work/console.txt")"
fi
# --help names where the thumbnails are kept on this system.
(cd "$demo" && "$wine_binary" ./vantor.exe --help) > "$work/help.txt" 2>&1 || true
if grep -qF '%LOCALAPPDATA%\vantor\' "$work/help.txt"; then
  pass "--help names the cache in %LOCALAPPDATA%"
else
  fail "--help does not name %LOCALAPPDATA%\\vantor\\"
fi
start "$demo"
shot board
# The default board: its captions drawn (not the placeholder boxes of a missing face) on the back
# picture. The board's text is the same as on Linux: compared with the Linux build's board when
# there is one.
if near board 640 360 "0 0 0"; then fail "the demo's board is black"; else pass "the demo's board"; fi
# A second copy on the same event, as a double-click starts it: it says why in a box, and ends
# with 1 once the box is closed; the first goes on.
first=$pid
(cd "$demo" && exec "$wine_binary" ./vantor.exe) > "$work/second.log" 2>&1 &
second=$!
box=""
for _ in $(seq 120); do
  for w in $(xdotool search --onlyvisible --name '.' 2> /dev/null); do
    [ "$(xdotool getwindowname "$w" 2> /dev/null)" = "错误" ] && box=$w
  done
  [ -n "$box" ] && break
  sleep 0.5
done
if [ -n "$box" ]; then
  xdotool windowfocus --sync "$box" 2> /dev/null || true
  xdotool key --window "$box" Return 2> /dev/null || true
fi
second_status=running
for _ in $(seq 100); do
  kill -0 "$second" 2> /dev/null || { second_status=0; wait "$second" || second_status=$?; break; }
  sleep 0.2
done
if [ -n "$box" ] && [ "$second_status" = 1 ] && kill -0 "$first" 2> /dev/null; then
  pass "a second copy says so in a box and ends with 1"
else
  [ "$second_status" = running ] && kill "$second" 2> /dev/null
  fail "a second copy: box ${box:-not seen}, exit $second_status"
fi
stop
[ "$status" = 0 ] && pass "Esc ends the program with 0" || fail "Esc: exit status $status"

# -- A draw to the reveal: solid green photos under Chinese names; the winner goes to the record.
event=$work/event
mkdir -p "$event/imgs"
cp "$portable"/*.exe "$portable"/*.dll "$event/"
cp -r "$portable/skins" "$event/"
convert -size 800x600 'xc:rgb(0,200,0)' -quality 95 "$work/green.jpg"
names=(张三 李四 王五 赵六 孙七 周八 吴九 郑十)
for name in "${names[@]}"; do cp "$work/green.jpg" "$event/imgs/$name.jpg"; done
printf '奖项=特等奖:1;一等奖:2;\r\n允许重复中奖=否\r\n' | iconv -f UTF-8 -t GBK > "$event/setting.txt"
# The event's own sounds in the formats organisers bring, made from the default fanfare: the
# rehearsal decodes each as the draw does, and the draw plays them into SDL's disk driver.
mkdir "$event/sounds"
oggenc -Q -o "$event/sounds/roll.ogg" "$portable/sounds/fanfare.wav"
lame --quiet "$portable/sounds/fanfare.wav" "$event/sounds/fanfare.mp3"
flac -s -o "$event/sounds/music.flac" "$portable/sounds/fanfare.wav"
(cd "$event" && "$wine_binary" ./vantor.exe --check .) > "$work/sound-check.txt" 2>&1 || true
if grep -q "roll while the strip runs: sounds/roll.ogg" "$work/sound-check.txt" &&
  grep -q "fanfare for the winner: sounds/fanfare.mp3" "$work/sound-check.txt" &&
  grep -q "music on the board: sounds/music.flac" "$work/sound-check.txt" && ! grep -q "does not play" "$work/sound-check.txt"; then
  pass "--check decodes OGG, MP3 and FLAC"
else
  fail "--check of the sounds: $(sed -n '/Sounds/,$p' "$work/sound-check.txt")"
fi
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="Z:$work/sound.raw"
start "$event"
unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE
xdotool key space # the strip stands ready
sleep 1
xdotool key space # it runs up to full speed
sleep 4
xdotool key space # and stops
# The strip slows and stops; the winner grows over the screen: green at its centre.
if await reveal 640 300 "0 200 0" 40; then pass "the winner revealed"; else fail "no reveal"; fi
record=$(ls "$event"/results/*.csv 2> /dev/null | head -n 1 || true)
if [ -n "$record" ]; then
  winner=$(tail -n 1 "$record" | cut -d, -f4 | tr -d '"\r')
  if printf '%s\n' "${names[@]}" | grep -qx -- "$winner"; then
    pass "the record names the winner: $winner"
  else
    fail "the record's last line names no participant: $(tail -n 1 "$record")"
  fi
  head -c 3 "$record" | od -An -tx1 | grep -q "ef bb bf" && pass "the record is UTF-8 with its mark" ||
    fail "the record has no byte-order mark"
else
  fail "no record in results/"
fi
sleep 2 # the fanfare
stop
[ "$status" = 0 ] && pass "Esc after the reveal ends with 0" || fail "Esc: exit status $status"
# Quarter seconds of sound written (48 kHz, 16-bit stereo): the music on the board, the roll, the
# fanfare; well over two seconds of them in all.
loud=$(od -An -v -t d2 -w2 "$work/sound.raw" 2> /dev/null |
  awk '{ s += $1 * $1; n++; if (n == 24000) { if (sqrt(s / n) > 500) c++; s = 0; n = 0 } } END { print c + 0 }')
[ "$loud" -ge 8 ] && pass "the draw is heard: $loud quarter seconds of sound" || fail "sound: $loud quarter seconds"

# -- The installer, silent as an administrator runs it for many machines: the program under Program
# Files with its shortcuts and the demo event in Public Documents; the uninstaller takes the program
# and leaves the event.
setup=$(ls "$build"/Vantor-*-setup.exe | head -n 1)
drive=$WINEPREFIX/drive_c
# Installed on a German Windows: neither of its languages, so English (1033), not Chinese (2052).
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 "$wine_binary" "$setup" /S && "$wineserver" -w
language=$("$wine_binary" reg query 'HKLM\Software\Vantor' /v Language 2> /dev/null | tr -d '\r' | awk '/Language/ { print $NF }')
[ "$language" = 1033 ] && pass "a German Windows gets the installer in English" ||
  fail "the installer's language on a German Windows: ${language:-none}"
if [ -f "$drive/Program Files/Vantor/vantor.exe" ] && [ -f "$drive/Program Files/Vantor/skins/back.jpg" ] &&
  [ -f "$drive/users/Public/Documents/Vantor/demo/setting.txt" ] &&
  [ -f "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Vantor.lnk" ] &&
  "$wine_binary" "C:/Program Files/Vantor/vantor.exe" --version > "$work/version.txt" 2>&1; then
  pass "the installer: $(head -n 1 "$work/version.txt" | tr -d '\r')"
else
  fail "the installer left no working program"
fi
# What the program keeps for its user (the demo's start above made the cache; the chooser's memory
# is made here) goes with the program.
user_dirs=$(ls -d "$drive"/users/*/AppData 2> /dev/null | grep -v '/Public/' | head -n 1)
mkdir -p "$user_dirs/Roaming/vantor" && echo 'C:/events/party' > "$user_dirs/Roaming/vantor/last-event"
[ -d "$user_dirs/Local/vantor" ] || fail "no thumbnail cache in $user_dirs/Local after the demo"
"$wine_binary" "C:/Program Files/Vantor/uninstall.exe" /S && sleep 2 && "$wineserver" -w
if [ ! -e "$drive/Program Files/Vantor/vantor.exe" ] && [ -f "$drive/users/Public/Documents/Vantor/demo/setting.txt" ] &&
  [ ! -e "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Vantor.lnk" ] &&
  [ ! -e "$user_dirs/Local/vantor" ] && [ ! -e "$user_dirs/Roaming/vantor" ]; then
  pass "the uninstaller removes the program, its cache and its memory, and keeps the event"
else
  fail "the uninstaller"
fi

if [ "$failures" -gt 0 ] || [ -n "${VANTOR_KEEP_SHOTS:-}" ]; then
  # The screenshots stay beside the build for a look.
  mkdir -p "$build/wine-shots"
  cp "$work"/*.png "$work"/*.log "$build/wine-shots/" 2> /dev/null || true
  [ "$failures" -eq 0 ] || { echo "wine window: $failures failed (screenshots in $build/wine-shots)"; exit 1; }
fi
echo "wine window: every check passed"
