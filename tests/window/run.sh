#!/usr/bin/env bash
# The real window under Xvfb, driven with xdotool and checked on screenshots:
#   run.sh <build folder> [SUBJECT...]
# The subjects, each a ctest test of its own: startup (start-up and its messages), draw, board (the
# board and its view), record (the record, --resume and --verify), several (several a press, withdrawals),
# sound, look (the default look at other sizes), list (the organiser's list and its name cards),
# screens (two displays, on an X server of their own). No subject: all of them.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/vantor-window-XXXXXX)
failures=0
pid=""
# Under AddressSanitizer the program's leaks are checked by the unit tests: here SDL unloads the X
# libraries it opened before the leak check runs, and what they keep can no longer be attributed.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
# The program's lines on standard error as written, whatever the machine's language.
export LC_ALL=C.UTF-8
unset LANGUAGE
# SDL's silent sound device, unless a test listens: the machine may have no sound card.
export SDL_AUDIODRIVER=dummy

source "$(dirname "$0")/../support/xvfb.sh"
source "$(dirname "$0")/../support/window-helpers.sh"
start_xvfb 1920x1080 "$work/xvfb.log"
xvfb=$xvfb_pid display=$xvfb_display
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "${tmpfs:-}" ] && umount -l "$tmpfs" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
  tail -n 20 "$work"/vantor-*.log 2>/dev/null || true
}
pass() { echo "ok: $*"; }

# An event folder: the program, the default skins, and photos and settings as asked.
stage_event() {
  local dir=$work/$1
  mkdir -p "$dir"
  cp "$build/vantor" "$dir/"
  cp -r "$build/demo/skins" "$dir/"
  echo "$dir"
}

# Solid photos, so that what the screen shows can be told by its colour.
make_photos() {
  local dir=$1 count=$2 size=$3 colour=$4
  mkdir -p "$dir/imgs"
  convert -size "$size" "xc:$colour" -quality 95 "$dir/imgs/p0.jpg"
  for i in $(seq 1 $((count - 1))); do cp "$dir/imgs/p0.jpg" "$dir/imgs/p$i.jpg"; done
}

start() {
  log=$work/vantor-$(basename "$1").log
  loads_before=$(grep -c "photos loaded" "$log" 2>/dev/null || true)
  (cd "$1" && exec ./vantor "${@:2}") >> "$log" 2>&1 &
  pid=$!
  timeout 30 xdotool search --sync --onlyvisible --name '^Vantor$' > /dev/null || fail "no window: $(tail -n 3 "$work/vantor-$(basename "$1").log")"
}

# Waits until the program last started has loaded its photos (its log says so), and then for the
# board's first frames: a loaded machine, or the sanitizers, may take many seconds.
loaded() {
  local file=${1:-$log}
  for _ in $(seq 240); do
    [ "$(grep -c "photos loaded" "$file" 2>/dev/null || true)" -gt "${loads_before:-0}" ] && break
    sleep 0.25
  done
  sleep 1
}

subjects=("${@:2}")
subject() {
  [ ${#subjects[@]} = 0 ] && return 0
  local s
  for s in "${subjects[@]}"; do [ "$s" = "$1" ] && return 0; done
  return 1
}

# After the start press: waits as long as speeding up takes (2.5 s), and on until the button shows
# its stop face, which it does at full speed alone: on a slow machine the ticks come late, and a stop
# pressed while the strip still speeds up is not taken. Screenshots are named $1-*.
await_full_speed() {
  sleep 0.3
  shot "$1-speeding"
  local start
  start=$(button_pixels "$1-speeding")
  sleep 2.2
  for _ in $(seq 60); do
    shot "$1-full"
    [ "$(button_pixels "$1-full")" != "$start" ] && return 0
    sleep 0.25
  done
}

# A draw on a board of green photos: start, stop, and the reveal awaited; the screenshot is named $1.
draw_one() {
  xdotool key space
  sleep 0.5
  xdotool key space
  await_full_speed "$1"
  xdotool key space
  await_all "$1" "0 200 0" 20 700 540 960 300
}

# The box round a colour's pixels (the solid plates of a test's own pad, rgb(0,0,128), unless a
# third argument names another) within a region of a screenshot: "left top right bottom", or ""
# when none.
plate_box() {
  convert "$work/$1.png" -crop "$2" +repage -fill white -opaque "${3:-rgb(0,0,128)}" -fill black +opaque white \
    -bordercolor black -border 1 -trim \
    -format '%[fx:page.x-1] %[fx:page.y-1] %[fx:page.x-1+w] %[fx:page.y-1+h]' info: 2>/dev/null | grep -v '^-2 -2 -1 -1$' || true
}

# The face of the program's own boxes.
box_face="112 6 14"


# The button's cell (1120, 296, 1440, 424 on this screen) of a screenshot, as a signature of its pixels.
button_pixels() { convert "$work/$1.png" -crop 320x128+1120+296 +repage -format '%#' info:; }

# Takes screenshots until every point given (x y x y ...) is near a colour.
await_all() {
  local name=$1 colour=$2 seconds=$3
  shift 3
  local points=()
  while [ $# -ge 2 ]; do
    points+=("$1" "$2" "$colour")
    shift 2
  done
  await_points "$name" "$seconds" "${points[@]}"
}


# The message box, by its caption (xdotool matches only the Latin-1 WM_NAME, so names are compared here).
box_window() {
  for _ in $(seq 100); do
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
      [ "$(xdotool getwindowname "$w")" = "错误" ] && { echo "$w"; return; }
    done
    sleep 0.1
  done
  echo none
}

# -- A whole draw: board, strip, start, stop, reveal, the winner in its slot; Enter; the About box; Esc.
if subject draw; then
dir=$(stage_event draw)
make_photos "$dir" 12 800x600 'rgb(0,200,0)'
printf '奖项=Grand:1;Second:2;\n' > "$dir/setting.txt"
start "$dir"
loaded
shot board
if near board 480 540 "0 0 0"; then fail "the board shows the strip"; else pass "the board"; fi

xdotool mousemove 100 100 key space
# Above where the ring round the marked photo can reach, whatever the strip's start.
if await_points ready 20 400 150 "0 200 0" 285 200 "0 0 0"; then pass "space: the strip stands ready"; else fail "no strip after space"; fi

xdotool key Return
sleep 0.5
shot enter
if kill -0 "$pid" 2>/dev/null && near enter 285 200 "0 0 0"; then pass "Enter changes nothing"; else fail "Enter changed something"; fi

xdotool key alt+space
sleep 0.5
xdotool key a
await about1 960 560 "$box_face" || true
if near about1 960 560 "$box_face"; then pass "Alt+Space, A: the About box"; else fail "no About box"; fi
# The marker beside the strip moves on every frame: a few screenshots show it in more than one place.
marker=""
for i in 2 3 4 5; do
  sleep 0.15
  shot "about$i"
  marker+="$(convert "$work/about$i.png" -crop 80x60+200+510 +repage -format '%#' info:)"$'\n'
done
if [ "$(sort -u <<< "$marker" | grep -c .)" -gt 1 ]; then
  pass "frames keep coming behind the About box"
else
  fail "the frames stood still behind the About box"
fi
xdotool key Return
sleep 0.5
shot closed
if near closed 960 560 "$box_face"; then fail "the About box stayed"; else pass "Enter closes the About box"; fi

xdotool mousemove 1280 360 click 1
sleep 0.3
shot started # the start face, in its hover look under the pointer
# Full speed shows the stop face: wait for the button to change from its start face.
changed=0
for _ in $(seq 40); do
  sleep 0.25
  shot full
  [ "$(button_pixels full)" != "$(button_pixels started)" ] && { changed=1; break; }
done
[ $changed = 1 ] && pass "the button turns to its stop face at full speed" || fail "the button kept its start face"
xdotool mousemove 1280 360 click 1
# Fireworks fly over the photo: wait for a frame where no piece covers the points looked at.
if await_all reveal "0 200 0" 20 700 540 960 300; then pass "the winner revealed"; else fail "no reveal after the stop"; fi

xdotool key space
# The first prize's one slot: 800 x 600 in a 1355 x 420 cell gives (1075, 50, 1635, 470) from x0 455.
if await placed 1200 150 "0 200 0" 10; then pass "the winner flew into its slot"; else fail "the slot stays empty"; fi

xdotool key Escape
wait_exit 3
[ "$status" = 0 ] && pass "Esc ends the program with status 0" || fail "Esc: $status"
fi

# -- The sound, heard through SDL's disk driver, which writes what it plays (48 kHz, 16-bit stereo)
# at about the pace it plays it: silence on the board, the roll while the strip runs, the fanfare
# with the reveal, and nothing at all while muted. The file starts with the window, to a fraction
# of a second; a busy machine writes it a little slower than the clock, so that its length over
# the run's time scales the moments. Each window measured keeps a second or more inside its stage.
if subject sound; then
now() { date +%s.%N; }
# The samples' root mean square between two moments (seconds, as `now` gives them).
heard() {
  local from count
  from=$(awk -v a="$2" -v s="$sound_start" -v k="$sound_scale" 'BEGIN { t = (a - s) * k; if (t < 0) t = 0; printf "%d", int(t * 48000) * 4 }')
  count=$(awk -v a="$2" -v b="$3" -v k="$sound_scale" 'BEGIN { printf "%d", int((b - a) * k * 48000) * 4 }')
  # head stops reading early: tail's broken pipe is no failure here
  (set +o pipefail; tail -c +$((from + 1)) "$1" | head -c "$count" | od -An -v -t d2 -w2 |
    awk '{ s += $1 * $1; n++ } END { printf "%d", n ? sqrt(s / n) : -1 }')
}
# The winner is written the moment the reveal begins: the record's first line is its moment.
await_record() {
  for _ in $(seq 400); do
    ls "$dir"/results/*.csv > /dev/null 2>&1 && break
    sleep 0.05
  done
}
# Esc, and how fast the sound file was written against the clock.
end_sound() {
  xdotool key Escape
  sound_end=$(now)
  wait_exit 5
  sound_scale=$(awk -v bytes="$(stat -c %s "$work/sound.raw" 2> /dev/null || echo 0)" -v s="$sound_start" -v e="$sound_end" \
    'BEGIN { printf "%.4f", bytes / 192000 / (e - s) }')
}
dir=$(stage_event sound)
make_photos "$dir" 12 800x600 'rgb(0,200,0)'
printf '奖项=Grand:1;Second:2;\n' > "$dir/setting.txt"
cp -rL "$build/sounds" "$dir/" # its own copy: the test writes into it
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/sound.raw start "$dir"
sound_start=$(now)
loaded
board_from=$(now)
sleep 2
board_to=$(now)
shot sound_board
xdotool key space
sleep 0.3
xdotool key space
# The roll swells for the 56 ticks the strip speeds up: two seconds, more on a slow build.
roll_from=$(awk -v t="$(now)" 'BEGIN { printf "%.3f", t + 3 }')
sleep 6
roll_to=$(now)
xdotool key space
await_record
fanfare_from=$(now)
sleep 2
fanfare_to=$(now)
if await_all sound_reveal "0 200 0" 20 700 540 960 300; then pass "the winner revealed to sound"; else fail "no reveal after the stop"; fi
xdotool key space
sleep 1
xdotool key m
# The volume shown for a moment in the bottom right corner: "静音" on its plate, not the background.
corner() { convert "$work/$1.png" -crop 240x80+1680+980 +repage -format '%#' info:; }
shown=0
for _ in $(seq 15); do
  shot muted
  [ "$(corner muted)" != "$(corner sound_board)" ] && { shown=1; break; }
done
xdotool key space
sleep 0.3
xdotool key space
muted_from=$(now)
sleep 4
muted_to=$(now)
end_sound
board=$(heard "$work/sound.raw" "$board_from" "$board_to")
roll=$(heard "$work/sound.raw" "$roll_from" "$roll_to")
fanfare=$(heard "$work/sound.raw" "$fanfare_from" "$fanfare_to")
muted=$(heard "$work/sound.raw" "$muted_from" "$muted_to")
echo "sound levels (RMS of 32767): board $board, roll $roll, fanfare $fanfare, muted $muted (the file ran at $sound_scale of the clock)"
[ "$board" = 0 ] && pass "the board is silent without music of the event's" || fail "sound on the board: $board"
[ "$roll" -gt 500 ] && pass "the roll plays while the strip runs" || fail "no roll: $roll"
[ "$fanfare" -gt 1000 ] && pass "the fanfare plays with the reveal" || fail "no fanfare: $fanfare"
[ "$muted" = 0 ] && pass "M: a muted draw writes only silence" || fail "sound while muted: $muted"
if [ $shown = 1 ]; then
  pass "the muted state is shown"
else
  fail "nothing shown after M"
fi
grep -q "静音=是" "$dir/sound.txt" && pass "the muted state is kept for the event" || fail "sound.txt: $(cat "$dir/sound.txt" 2>&1)"
# A machine without a sound device: one line says so, and the draw runs.
SDL_AUDIODRIVER=nosuchdevice start "$dir"
loaded
shot silent_board
xdotool key Escape
wait_exit 5
if [ "$(grep -c "no sound" "$log")" = 1 ] && ! near silent_board 480 540 "0 0 0"; then
  pass "no sound device: one line, and the board"
else
  fail "no sound device: $(grep -c "no sound" "$log") lines"
fi
# A roll that would decode for ever (a tracker module that loops, named roll.ogg): it is named and
# left out, the fanfare still plays, and Esc ends the program at once.
source "$(dirname "$0")/../support/looping-module.sh"
looping_module "$dir/sounds/roll.ogg"
rm -f "$dir/sounds/roll.wav" "$dir/sound.txt" "$work/sound.raw" "$dir"/results/* # unmuted again
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/sound.raw start "$dir"
sound_start=$(now)
loaded
xdotool key space
sleep 0.3
xdotool key space
sleep 6 # the stop is taken at full speed
xdotool key space
await_record
fanfare_from=$(now)
sleep 2
fanfare_to=$(now)
end_sound
fanfare=$(heard "$work/sound.raw" "$fanfare_from" "$fanfare_to")
if [ "$status" = 0 ] && [ "$fanfare" -gt 1000 ] && grep -q "roll.ogg does not play" "$log"; then
  pass "a roll that never ends is left out, the fanfare plays ($fanfare), Esc ends at once"
else
  fail "a looping roll: exit $status, fanfare $fanfare, $(grep -c "roll.ogg does not play" "$log") lines naming it"
fi
fi

# -- The results record: two winners, Esc during the second reveal, then --resume: both are back on
# the board and the next draw goes on with the next slot, into the same record.
if subject record; then
dir=$(stage_event record)
make_photos "$dir" 6 800x600 'rgb(0,200,0)'
printf '奖项=Grand:1;Second:2;\n' > "$dir/setting.txt"
start "$dir"
loaded
draw_one rec1 || fail "record: no first reveal"
xdotool key space
sleep 1.5
draw_one rec2 || fail "record: no second reveal"
xdotool key Escape
wait_exit 3
record=$(ls "$dir"/results/*.csv 2>/dev/null | head -n 1)
if [ -n "$record" ] && [ "$(grep -c '"Grand",1,\|"Second",1,' "$record")" = 2 ]; then
  pass "both winners are in the record after an Esc during the reveal"
else
  fail "the record lacks a winner: $(cat "$record" 2>/dev/null)"
fi
start "$dir" --resume
# Grand's slot (1075, 50, 1635, 470) and Second's first (511, 490, 1071, 910) hold their winners;
# Second's other slot (1193, 490, 1753, 910) keeps the placeholder.
if await_all resumed "0 200 0" 10 1200 150 791 700 && ! near resumed 1473 700 "0 200 0"; then
  pass "--resume: the winners are back in their slots"
else
  fail "--resume: the board does not show the recorded winners"
fi
draw_one rec3 || fail "resume: no third reveal"
xdotool key space
if await placed3 1473 700 "0 200 0" 10 && [ "$(grep -c '"Second",2,' "$record")" = 1 ] \
  && [ "$(ls "$dir"/results/*.csv | wc -l)" = 1 ]; then
  pass "--resume: the next draw takes the next slot and goes into the same record"
else
  fail "--resume: the next draw went astray: $(cat "$record")"
fi
xdotool key Escape
wait_exit 3
fi

# -- Several winners a press: a prize of 12 drawn 5 a press (5, 5, 2), each press's winners in the
# record as their strips stop and on the board after it; one withdrawn with Delete twice and the
# slot drawn again; Esc and --resume bring all of it back.
if subject several; then
dir=$(stage_event several)
make_photos "$dir" 20 800x600 'rgb(0,200,0)'
printf '奖项=Many:12;\n每次抽取=Many:5;\n' > "$dir/setting.txt"
start "$dir"
loaded
many_lines() { cat "$dir"/results/*.csv 2>/dev/null | grep '^"[^"]*","Many",[0-9]*,' | grep -vc '撤销中奖' || true; }
# Waits until the record holds `want` winners' lines; false after 60 seconds.
await_lines() {
  for _ in $(seq 240); do
    [ "$(many_lines)" = "$1" ] && return 0
    sleep 0.25
  done
  return 1
}
# The twelve slots on one line: cells 103 wide from x = 455, cards 103 x 77 centred in the row.
slot_centre() { echo "$((455 + $1 * 113 + 51)) 479"; }
all_slots=()
for j in $(seq 0 11); do read -r x y <<< "$(slot_centre "$j")"; all_slots+=("$x" "$y"); done
press_many() {
  xdotool key space
  sleep 0.5
  xdotool key space
  await_full_speed "$1"
  xdotool key space
  await_lines "$1" || return 1
  sleep 1.5
  shot "$2"
  xdotool key space
  sleep 1.5
}
if press_many 5 many1 && press_many 10 many2 && press_many 12 many3 \
  && await_all many-board "0 200 0" 10 "${all_slots[@]}"; then
  pass "several a press: 5, 5 and 2 drawn, every one on the board"
else
  fail "several a press: $(many_lines) winners recorded; the board: see many-board.png"
fi
record=$(ls "$dir"/results/*.csv 2>/dev/null | head -n 1)
slots=$(grep -o '"Many",[0-9]*,' "$record" | sort -u | wc -l)
files=$(grep -o '"p[0-9]*\.jpg"' "$record" | sort -u | wc -l)
[ "$slots" = 12 ] && [ "$files" = 12 ] && pass "several a press: twelve slots, twelve different people" \
  || fail "several a press: $slots slots and $files people in $(cat "$record")"
# The fourth slot opened, Delete asks, Delete withdraws: the slot shows its card again.
read -r x y <<< "$(slot_centre 3)"
xdotool mousemove "$x" "$y" click 1
sleep 1.5
# '.' has Delete's number among Windows' key codes, but it is no Delete: twice, it withdraws nobody.
xdotool key period
sleep 0.3
xdotool key period
sleep 0.5
if grep -q '"Many",4,.*,"撤销中奖"' "$record"; then fail "'.' twice withdrew a winner"; else pass "'.' withdraws nobody"; fi
# A Delete held down sends key-downs over and over: none of them is a second press. Nor does a
# Delete after another key: Return cancels the first.
withdrawn_any() { grep -q '"Many",4,.*,"撤销中奖"' "$record"; }
xdotool keydown Delete
sleep 1.5
xdotool keyup Delete
sleep 0.5
if withdrawn_any; then fail "a Delete held for 1.5 s withdrew a winner"; else pass "a held Delete withdraws nobody"; fi
xdotool key Return
sleep 0.3
xdotool key Delete
sleep 0.3
xdotool key Return
sleep 0.3
xdotool key Delete
sleep 0.5
if withdrawn_any; then fail "Delete, Return, Delete withdrew a winner"; else pass "Delete, Return, Delete withdraws nobody"; fi
# The last Delete above armed it again: another key first, so that the two presses below are the pair.
xdotool key Return
sleep 0.3
xdotool key Delete
sleep 0.5
shot withdraw-asked
xdotool key Delete
sleep 1.5
shot withdrawn
if grep -q '"Many",4,.*,"撤销中奖"' "$record" && ! near withdrawn "$x" "$y" "0 200 0"; then
  pass "withdrawal: the line is in the record and the slot is empty again"
else
  fail "withdrawal: $(tail -n 2 "$record")"
fi
draw_one redrawn || fail "withdrawal: no reveal of the redraw"
xdotool key space
if await redrawn-board "$x" "$y" "0 200 0" 10 && [ "$(grep -c '"Many",4,' "$record")" = 3 ]; then
  pass "withdrawal: the slot is drawn again"
else
  fail "withdrawal: the slot was not drawn again: $(tail -n 2 "$record")"
fi
xdotool key Escape
wait_exit 3
start "$dir" --resume
if await_all many-resumed "0 200 0" 15 "${all_slots[@]}" \
  && grep -q "13 winners restored .*: 12 on the board, 0 without a slot, 1 withdrawn" "$log"; then
  pass "--resume: every winner of the presses, the withdrawal and the redraw restored"
else
  fail "--resume after presses of several: $(grep restored "$log")"
fi
xdotool key Escape
wait_exit 3
fi

# -- Killed the moment a reveal begins: the record already holds that winner.
if subject record; then
dir=$(stage_event killed)
make_photos "$dir" 3 800x600 'rgb(0,200,0)'
printf '奖项=Grand:1;\n' > "$dir/setting.txt"
start "$dir"
loaded
draw_one killed || fail "kill: no reveal"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=""
if grep -q '"Grand",1,"p[0-9]","p[0-9].jpg"' "$dir"/results/*.csv 2>/dev/null; then
  pass "SIGKILL during the reveal: the winner is in the record"
else
  fail "SIGKILL during the reveal lost the winner"
fi
fi

# -- A whole evening of accidents: SIGKILL at random moments with --resume after each, and a disk
# that fills up in between. At the end the record holds every winner exactly once, in a slot of
# its own, and the board restores all of them.
if subject record; then
dir=$(stage_event evening)
make_photos "$dir" 8 800x600 'rgb(0,200,0)'
printf '奖项=Grand:2;Second:3;\n' > "$dir/setting.txt"
mkdir -p "$dir/results"
tmpfs=""
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=256k tmpfs "$dir/results" 2> /dev/null; then
  tmpfs=$dir/results
else
  echo "skip: the full disk of the evening (mounting a small tmpfs needs root)"
fi
slot_lines() { cat "$dir"/results/*.csv 2>/dev/null | grep -c '^"[^"]*","\(Grand\|Second\)",[0-9]' || true; }
presses() {
  for _ in $(seq "$1"); do
    xdotool key space
    sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
    if [ $((RANDOM % 3)) = 0 ]; then sleep 2.5; fi
  done
}
for round in $(seq 8); do
  [ "$(slot_lines)" -ge 5 ] && break
  start "$dir" --resume
  loaded
  if [ "$round" = 1 ]; then
    # A guest's number, typed on the board before the first draw: every run after it goes on
    # from the seed it gave.
    xdotool type --delay 80 20261231
    xdotool key Return
    sleep 0.5
  fi
  if [ "$round" = 1 ] && [ -n "$tmpfs" ]; then
    # The disk is full from the first winner on: a whole draw is made while nothing can be
    # written, and no empty record is left; once there is room the waiting line goes in by itself.
    dd if=/dev/zero of="$tmpfs/filler" bs=4k 2> /dev/null || true
    draw_one full || fail "evening: no reveal on a full disk"
    xdotool key space
    sleep 1
    [ "$(ls "$tmpfs" | grep -c csv)" = 0 ] || fail "evening: a record was left on a full disk: $(ls "$tmpfs")"
    rm -f "$tmpfs/filler"
    sleep 2
    if [ "$(slot_lines)" = 1 ] && grep -q "written again" "$work/vantor-evening.log"; then
      pass "evening: the winner drawn on a full disk is on it once there is room"
    else
      fail "evening: the winner drawn on a full disk is not on it: $(cat "$dir"/results/*.csv)"
    fi
  fi
  presses $((RANDOM % 7 + 2))
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
done
# Whatever is left is drawn without accidents.
start "$dir" --resume
loaded
for _ in $(seq 5); do
  [ "$(slot_lines)" -ge 5 ] && break
  draw_one rest > /dev/null || break
  xdotool key space
  sleep 1.5
done
xdotool key Escape
wait_exit 3
start "$dir" --resume
loaded
xdotool key Escape
wait_exit 3
records=$(ls "$dir"/results/*.csv | wc -l)
slots=$(cat "$dir"/results/*.csv | grep -o '^"[^"]*","[A-Za-z]*",[0-9]*' | cut -d, -f2,3 | sort)
people=$(cat "$dir"/results/*.csv | grep '^"[^"]*","[A-Za-z]*",[0-9]' | grep -o '"p[0-9].jpg"' | sort)
if [ "$records" = 1 ] && [ "$(echo "$slots" | uniq | wc -l)" = 5 ] && [ "$(echo "$slots" | wc -l)" = 5 ] \
  && [ "$(echo "$people" | uniq | wc -l)" = 5 ] \
  && grep -q "5 winners restored from .*: 5 on the board, 0 without a slot, 0 withdrawn; 0 lines skipped" \
    <(grep "winners restored" "$work/vantor-evening.log" | tail -n 1); then
  pass "evening: after every accident the record holds each winner once and the board all five"
else
  fail "evening: $(cat "$dir"/results/*.csv); $(tail -n 3 "$work/vantor-evening.log")"
fi
# Anyone can check the whole evening afterwards, every crash and resumption included.
if (cd "$dir" && ./vantor --verify .) > "$work/verify.log" 2>&1 \
  && grep -q "verified: [0-9]* winners in [0-9]* runs follow from the fingerprint [0-9a-f]\{64\} and the number 20261231" \
    "$work/verify.log"; then
  pass "evening: --verify finds every winner following from the fingerprint and the number typed on the board"
else
  fail "evening: --verify: $(cat "$work/verify.log"); $(cat "$dir"/results/*.csv)"
fi
if [ -n "$tmpfs" ]; then umount -l "$tmpfs"; tmpfs=""; fi
fi

# -- The organiser's spreadsheet: the live record saved over itself mid-evening (a new file in its
# place, holding only its header), and a record with a withdrawal saved again by LibreOffice, every
# row as wide as the withdrawal's, then resumed.
if subject record; then
dir=$(stage_event spreadsheet)
make_photos "$dir" 6 800x600 'rgb(0,200,0)'
printf '奖项=Grand:1;Second:2;\n' > "$dir/setting.txt"
start "$dir"
loaded
draw_one sheet1 || fail "spreadsheet: no first reveal"
xdotool key space
sleep 1.5
record=$(ls "$dir"/results/*.csv | head -n 1)
head -n 1 "$record" > "$dir/saved.csv"
mv "$dir/saved.csv" "$record"
draw_one sheet2 || fail "spreadsheet: no second reveal"
xdotool key space
sleep 1.5
xdotool key Escape
wait_exit 3
if [ "$(grep -c '"Grand",1,\|"Second",1,' "$record")" = 2 ] && grep -q "was replaced while the draw wrote to it" "$log"; then
  pass "a record replaced mid-evening: both winners in the file now at its path, and the operator told"
else
  fail "a record replaced mid-evening: $(cat "$record"); $(tail -n 2 "$log")"
fi
if command -v soffice > /dev/null; then
  # A withdrawal line, as the program writes one, then LibreOffice's save of the whole record.
  winner=$( (grep '"Second",1,' "$record" || true) | head -n 1 | tr -d '\r')
  printf '%s,"撤销中奖"\r\n' "$winner" >> "$record"
  (cd "$dir/results" && soffice -env:UserInstallation="file://$work/lo" --headless --infilter=CSV:44,34,76,1 \
    --convert-to ods --outdir ods "$(basename "$record")" > /dev/null 2>&1 \
    && soffice -env:UserInstallation="file://$work/lo" --headless \
      --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir back "ods/$(basename "$record" .csv).ods" \
      > /dev/null 2>&1 && mv "back/$(basename "$record")" "$record" && rm -rf ods back)
  start "$dir" --resume
  loaded
  xdotool key Escape
  wait_exit 3
  if grep -q "2 winners restored from .*: 1 on the board, 0 without a slot, 1 withdrawn; 0 lines skipped" "$log"; then
    pass "a record LibreOffice saved again with its withdrawal: every line read, the withdrawal kept"
  else
    fail "the re-saved record: $(cat "$record"); $(grep restored "$log")"
  fi
fi
fi

# -- A presenter's remote: a whole draw by Page Down alone; B blanks the screen and any key brings it
# back without doing anything else.
if subject draw; then
dir=$(stage_event remote)
make_photos "$dir" 4 800x600 'rgb(0,200,0)'
printf '奖项=Grand:2;\n' > "$dir/setting.txt"
start "$dir"
loaded
xdotool key Next
sleep 0.5
xdotool key Next
await_full_speed remote
xdotool key Next
if await_all remote "0 200 0" 20 700 540 960 300; then
  pass "a remote: Page Down starts, stops and reveals"
else
  fail "a remote: no reveal by Page Down"
fi
xdotool key Next
sleep 1.5
xdotool key b
sleep 0.5
shot blank
xdotool key Prior
sleep 0.5
shot back
if near blank 960 540 "0 0 0" && near blank 10 10 "0 0 0" && ! near back 10 10 "0 0 0" \
  && [ "$(grep -c '"Grand",1,' "$dir"/results/*.csv)" = 1 ]; then
  pass "a remote: B blacks the screen, Page Up brings the board back, one winner recorded"
else
  fail "a remote: blank $(pixel blank 10 10), after it $(pixel back 10 10); $(cat "$dir"/results/*.csv)"
fi
xdotool key Escape
wait_exit 3
fi

# -- What is on the screen is the frame: only the parts that change are sent, and after any run of
# frames the screen must equal the frame composed. SIGUSR1 holds the screen still and writes the
# frame it shows; the next one lets the frames run on.
if subject draw; then
exact() {
  kill -USR1 "$pid"
  sleep 0.5
  shot "$1"
  local differing
  differing=$(compare -metric AE "$work/$1.png" "$work/frame.png" null: 2>&1 || true)
  kill -USR1 "$pid"
  if [ "$differing" = 0 ]; then pass "$2: the screen is the frame"; else fail "$2: $differing pixels differ"; fi
}
dir=$(stage_event exact)
cp -r "$build/demo/imgs" "$build/demo/setting.txt" "$dir/"
export VANTOR_TEST_FRAME_DUMP="$work/frame.png"
start "$dir"
unset VANTOR_TEST_FRAME_DUMP
loaded
sleep 1
exact exact-board "the board, captions sweeping"
xdotool key space
sleep 0.5
xdotool key space
sleep 2.5
exact exact-strip "the strip at full speed"
xdotool key space
sleep 7
exact exact-reveal "the reveal among fireworks"
xdotool key space
sleep 2
# The grand prize's one slot, centred at (1132, 150) on the demo's board of four rows.
xdotool mousemove 1132 150 click 1
sleep 1.5
exact exact-zoom "a won slot enlarged"
xdotool click 1
sleep 1.5
xdotool key space
sleep 0.5
xdotool key space
sleep 1
xdotool key alt+space
sleep 0.3
xdotool key a
sleep 0.8
exact exact-about "the About box over the running strip"
xdotool key Return
sleep 0.3
xdotool key Escape
wait_exit 3
fi

# -- No photos: the message, the background over the whole screen behind it, the end.
if subject startup; then
dir=$(stage_event nophotos)
start "$dir"
win=$(box_window)
await nophotos 960 560 "$box_face" || true # its first paint is slow under the sanitizers
# The screen but for the box is the background, scaled to the whole screen.
convert "$dir/skins/back.jpg" -filter box -resize '1920x1080!' "$work/expected.png"
convert "$work/nophotos.png" -fill black -draw "rectangle 700 400 1220 680" "$work/masked.png"
convert "$work/expected.png" -fill black -draw "rectangle 700 400 1220 680" "$work/expected-masked.png"
difference=$( (compare -metric RMSE "$work/masked.png" "$work/expected-masked.png" null: 2>&1 || true) | sed 's/.*(\(.*\))/\1/')
if awk "BEGIN { exit !($difference < 0.03) }"; then
  pass "the background fills the screen (RMSE $difference)"
else
  fail "the first frame is not the background (RMSE $difference)"
fi
if near nophotos 960 560 "$box_face"; then pass "the message box shows"; else fail "no message box on screen"; fi
xdotool mousemove --window "$win" 20 20 key Return
wait_exit 3
# Nothing was drawn: the program says so with its status, for the menu or script that started it.
[ "$status" = 1 ] && pass "no photos: the message box, then the end with status 1" || fail "no photos: $status"
fi

# -- A missing skin: its message, and the end when it is closed.
if subject startup; then
dir=$(stage_event noskin)
make_photos "$dir" 2 400x300 'rgb(0,0,200)'
rm "$dir/skins/pad.png"
(cd "$dir" && exec ./vantor) > "$work/vantor-noskin.log" 2>&1 &
pid=$!
win=$(box_window)
await noskin 960 560 "$box_face" || true
if near noskin 960 560 "$box_face"; then pass "the skin message box shows"; else fail "no skin message box on screen"; fi
xdotool mousemove --window "$win" 20 20 key Return
wait_exit 3
[ "$status" = 1 ] && pass "a missing skin: the message box, then the end with status 1" || fail "missing skin: $status"
if grep -q "cannot load the skins: $dir/skins/pad.png: No such file" "$work/vantor-noskin.log"; then
  pass "standard error names the missing skin"
else
  fail "standard error does not name the missing skin: $(cat "$work/vantor-noskin.log")"
fi
fi

# -- Installed into a prefix of its own and run from elsewhere on an event folder without skins: the
# installed default skins, the event's photos and settings, the board.
if subject startup; then
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || fail "cmake --install: $(tail -3 "$work/install.log")"
event=$work/installed-event
make_photos "$event" 4 400x300 'rgb(0,0,200)'
printf '奖项=Grand:1;\n' > "$event/setting.txt"
(cd / && exec "$prefix/bin/vantor" "$event") > "$work/vantor-installed.log" 2>&1 &
pid=$!
timeout 30 xdotool search --sync --onlyvisible --name '^Vantor$' > /dev/null || fail "no window"
sleep 2
shot installed
boxes=0
for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
  [ "$(xdotool getwindowname "$w")" = "错误" ] && boxes=$((boxes + 1))
done
# The installed skins' background, scaled to the screen, shows at the foot of the board.
convert "$prefix/share/vantor/skins/back.jpg" -filter box -resize '1920x1080!' "$work/installed-back.png"
want=$(convert "$work/installed-back.png" -format "%[fx:int(255*p{30,1000}.r+0.5)] %[fx:int(255*p{30,1000}.g+0.5)] %[fx:int(255*p{30,1000}.b+0.5)]" info:)
if [ $boxes = 0 ] && near installed 30 1000 "$want" && [ -f "$prefix/share/applications/vantor.desktop" ] \
  && [ -f "$prefix/share/icons/hicolor/48x48/apps/vantor.png" ] && [ -f "$prefix/share/man/man1/vantor.1" ]; then
  pass "an installed tree shows the board on an event folder elsewhere"
else
  fail "the installed program: $boxes message boxes, pixel $(pixel installed 30 1000) not $want"
fi
xdotool key Escape
wait_exit 3
fi

# -- Esc while a long load runs: a prompt end.
if subject startup; then
dir=$(stage_event longload)
mkdir -p "$dir/imgs"
convert -size 4000x3000 gradient:red-blue -quality 90 "$dir/imgs/big.jpg"
for i in $(seq 1 2000); do ln -s big.jpg "$dir/imgs/p$i.jpg"; done
start "$dir"
# The bar: a black frame at (640, 540), a white field inside it, filling with blue from its left end.
filled=0
for _ in $(seq 40); do
  shot loading
  if near loading 640 540 "0 0 0" && near loading 645 560 "0 0 255" && near loading 1276 560 "255 255 255"; then
    filled=1
    break
  fi
  sleep 0.25
done
if [ $filled = 1 ]; then
  pass "the progress bar fills, in black, white and blue"
else
  fail "no progress bar: $(pixel loading 640 540), $(pixel loading 645 560), $(pixel loading 1276 560)"
fi
before=$(date +%s%N)
xdotool key Escape
wait_exit 5
after=$(date +%s%N)
elapsed=$(((after - before) / 1000000))
if [ "$status" = 0 ] && [ $elapsed -lt 2000 ]; then
  pass "Esc during loading ends in ${elapsed} ms"
else
  fail "Esc during loading: status $status after ${elapsed} ms"
fi
fi

# -- The board, its won slots and its enlarged view, with the plates made solid so that the
# screenshots show where the captions lie: prizes named "R&D" and "RD" (the "&" shown, so the first
# name is wider); a won slot in its winner's shape; the reveal's restart hint; the board's hint once
# both slots are filled; the board around a winner opened with a click.
if subject board; then
dir=$(stage_event finale)
make_photos "$dir" 6 800x600 'rgb(0,200,0)'
printf '奖项=R&D:1;RD:1;\n' > "$dir/setting.txt"
convert -size 48x48 'xc:rgb(0,0,128)' "PNG32:$dir/skins/pad.png"
start "$dir"
loaded
shot finale-start
read -r _ _ rd_right _ <<< "$(plate_box finale-start 480x420+0+50)"
read -r _ _ plain_right _ <<< "$(plate_box finale-start 480x420+0+490)"
read -r hint_left _ hint_right _ <<< "$(plate_box finale-start 1920x60+0+1010)"
if [ -n "$rd_right" ] && [ -n "$plain_right" ] && [ "$rd_right" -gt "$plain_right" ]; then
  pass "the prize \"R&D\" shows its \"&\" (its plate ends at $rd_right, \"RD\"'s at $plain_right)"
else
  fail "\"R&D\" drawn no wider than \"RD\": ${rd_right:-none} against ${plain_right:-none}"
fi
draw_one finale1 || fail "finale: no first reveal"
# The restart hint, over three seconds into the reveal: the caption font (96 pixels at 1920 wide,
# so a plate over 800 wide), its plate down to the screen's last line and no further.
for _ in $(seq 40); do
  shot finale-hint
  read -r restart_left _ restart_right restart_bottom <<< "$(plate_box finale-hint 1920x85+0+995)"
  [ -n "$restart_left" ] && [ $((restart_right - restart_left)) -gt 800 ] && break
  sleep 0.25
done
if [ -n "$restart_left" ] && [ "$restart_bottom" = 85 ] && [ $((restart_right - restart_left)) -gt 800 ]; then
  pass "the restart hint in the caption font, its plate whole on the screen ($restart_left..$restart_right)"
else
  fail "the restart hint's plate: ${restart_left:-none}..${restart_right:-none}, bottom ${restart_bottom:-none} of 85"
fi
xdotool key space
sleep 2.5
shot finale-slot
# The first row's one slot: 800 x 600 fitted into the 1355 x 420 cell at x0 455 is 560 x 420,
# (852, 50, 1412, 470), the photo stretched over all of it.
read -r slot_left slot_top slot_right slot_bottom <<< "$(plate_box finale-slot 1920x480+0+0 'rgb(0,200,0)')"
if [ "$slot_left $slot_top $slot_right $slot_bottom" = "852 50 1412 470" ]; then
  pass "a won slot is its winner's photo: (852, 50, 1412, 470)"
else
  fail "the won slot: ${slot_left:-none} ${slot_top:-} ${slot_right:-} ${slot_bottom:-}, not 852 50 1412 470"
fi
draw_one finale2 || fail "finale: no second reveal"
xdotool key space
sleep 2.5
shot finale-end
read -r end_left _ end_right _ <<< "$(plate_box finale-end 1920x60+0+1010)"
above=$(plate_box finale-end 1920x50+0+955)
if [ -n "$end_left" ] && [ "$end_left $end_right" = "$hint_left $hint_right" ] && [ -z "$above" ]; then
  pass "every slot filled: the board's hint reads as before, and nothing stands above it"
else
  fail "the full board's foot: ${end_left:-none}..${end_right:-none} (start ${hint_left}..${hint_right}), above: ${above:-none}"
fi
# A point of the background beside the rows, before and with the view open: the same.
read -r r0 g0 b0 <<< "$(pixel finale-end 1870 600)"
xdotool mousemove 1132 150 click 1
sleep 2.5
shot finale-view
read -r r1 g1 b1 <<< "$(pixel finale-view 1870 600)"
if [ $((r1 - r0)) -le 2 ] && [ $((r0 - r1)) -le 2 ] && [ $((g1 - g0)) -le 2 ] && [ $((g0 - g1)) -le 2 ] \
  && [ $((b1 - b0)) -le 2 ] && [ $((b0 - b1)) -le 2 ]; then
  pass "the view opens over the board as it stands ($r0 $g0 $b0, with the view $r1 $g1 $b1)"
else
  fail "the board behind the view: $r0 $g0 $b0, then $r1 $g1 $b1"
fi
xdotool key Escape
wait_exit 5
fi

# -- Started from the desktop's menu, in a folder without an event: the desktop's folder chooser (a
# stand-in for zenity here) asks for the event, and the draw runs on the folder chosen; closing the
# chooser ends the program with status 1 before any window.
if subject startup; then
dir=$(stage_event chosen)
make_photos "$dir" 3 400x300 'rgb(0,200,0)'
mkdir -p "$work/menu-home" "$work/tools"
printf '#!/bin/sh\n[ -f "%s/tools/cancel" ] && exit 1\necho "%s"\n' "$work" "$dir" > "$work/tools/zenity"
chmod +x "$work/tools/zenity"
log=$work/vantor-menu.log
loads_before=0
(cd "$work/menu-home" && PATH="$work/tools:$PATH" XDG_CONFIG_HOME="$work/config" exec "$build/vantor") > "$log" 2>&1 &
pid=$!
timeout 30 xdotool search --sync --onlyvisible --name '^Vantor$' > /dev/null || fail "menu start: no window"
loaded "$log"
shot menu
if near menu 480 540 "0 0 0"; then fail "menu start: the strip instead of the board"; fi
if grep -q "3 of 3 photos loaded" "$log" && [ "$(cat "$work/config/vantor/last-event" 2>/dev/null)" = "$dir" ]; then
  pass "started from the menu: the chooser's folder is drawn and remembered"
else
  fail "started from the menu: $(tail -n 2 "$log"), remembered: $(cat "$work/config/vantor/last-event" 2>/dev/null)"
fi
xdotool key Escape
wait_exit 5
touch "$work/tools/cancel"
(cd "$work/menu-home" && PATH="$work/tools:$PATH" XDG_CONFIG_HOME="$work/config" exec "$build/vantor") > "$log" 2>&1 &
pid=$!
wait_exit 10
if [ "$status" = 1 ] && grep -q "no event folder chosen" "$log"; then
  pass "the chooser closed: status 1 and the reason"
else
  fail "the chooser closed: status $status, $(cat "$log")"
fi
fi

# -- The default look on a 4K screen and on a small laptop's: no ornament of the background under a
# caption's plate on the board, the strip or the reveal, and the empty slots' corners the card's own.
# The plate is made solid for this, so that the screenshots show where the plates lie.
if subject look; then
look_at_size() {
  local W=$1 H=$2
  start_xvfb "${W}x${H}" "$work/xvfb-$W.log"
  local server=$xvfb_pid
  local main=$DISPLAY
  export DISPLAY=$xvfb_display
  local dir=$work/look-$W
  cp -r "$build/demo" "$dir"
  rm -rf "$dir/results"
  convert -size 48x48 'xc:rgb(0,0,128)' "PNG32:$dir/skins/pad.png"
  loads_before=0
  (cd "$dir" && exec ./vantor --no-cache) >> "$work/vantor-look-$W.log" 2>&1 &
  pid=$!
  timeout 30 xdotool search --sync --onlyvisible --name '^Vantor$' > /dev/null || fail "no window: $(tail -n 3 "$work/vantor-look-$W.log")"
  loaded "$work/vantor-look-$W.log"
  sleep 1
  import -display "$DISPLAY" -window root "$work/look-$W-board.png"
  xdotool key space
  sleep 1.5
  import -display "$DISPLAY" -window root "$work/look-$W-strip.png"
  xdotool key space
  sleep 2
  xdotool key space
  sleep 8
  import -display "$DISPLAY" -window root "$work/look-$W-reveal.png"
  xdotool key Escape
  wait_exit 5
  kill "$server" 2>/dev/null || true
  export DISPLAY=$main
  # Where the background's ornaments are, on the background as the screen shows it: gold, and the
  # lanterns' highlights.
  convert "$dir/skins/back.jpg" -filter box -resize "${W}x${H}!" -fx 'r > 0.39 && g > 0.45 * r ? 1 : 0' \
    "$work/look-$W-ornaments.png"
  local stage plates under
  for stage in board strip reveal; do
    # The plates' pixels; the separators under the prize rows, three pixels high, are left out.
    convert "$work/look-$W-$stage.png" -fill white -opaque 'rgb(0,0,128)' -fill black +opaque white \
      -morphology Open Rectangle:1x7 "$work/look-$W-$stage-plates.png"
    plates=$(convert "$work/look-$W-$stage-plates.png" -format '%[fx:int(mean*w*h+0.5)]' info:)
    under=$(convert "$work/look-$W-$stage-plates.png" "$work/look-$W-ornaments.png" -compose multiply -composite \
      -format '%[fx:int(mean*w*h+0.5)]' info:)
    if [ "$plates" -gt 1000 ] && [ "$under" = 0 ]; then
      pass "$W x $H, $stage: $plates plate pixels, none over an ornament"
    else
      fail "$W x $H, $stage: $plates plate pixels, $under of them over an ornament"
    fi
  done
  # The first slot of the second prize (two slots), empty: the card scaled into it, as the layout
  # places it. Its four corners are the card's gold frame.
  # The rows leave the hints 150 pixels at the foot, in proportion on screens over 1080 lines.
  local foot=150
  [ "$H" -gt 1080 ] && foot=$((150 * H / 1080))
  local x0=$(((W - 100) / 4)) rh=$(((H - 50 - foot) / 4 - 20)) cell=$((((3 * W - 300) / 4) / 2 - 10))
  local top=$((50 + rh + 20)) dw=$cell dh=$((285 * cell / 380))
  if [ $dh -gt "$rh" ]; then dh=$rh; dw=$((380 * rh / 285)); fi
  local left=$((x0 + (cell - dw) / 2)) stop=$((top + (rh - dh) / 2))
  local corners="" x y r g b
  for p in "$left $stop" "$((left + dw - 1)) $stop" "$left $((stop + dh - 1))" "$((left + dw - 1)) $((stop + dh - 1))"; do
    read -r x y <<< "$p"
    read -r r g b <<< "$(pixel "look-$W-board" "$x" "$y")"
    [ "$r" -gt 150 ] && [ $((2 * g)) -gt "$r" ] || corners+=" ($x, $y): $r $g $b"
  done
  if [ -z "$corners" ]; then
    pass "$W x $H: an empty slot's corners show the card's frame"
  else
    fail "$W x $H: an empty slot's corners are not the card's:$corners"
  fi
  # Over 1080 lines the fixed pieces grow with the screen: the button's gold rim where a button of
  # the cell's own size would not reach, and the board's hint on a plate twice as high.
  [ "$H" -gt 1080 ] || return 0
  local bw=$((320 * H / 1080)) rim_x rim
  rim_x=$((2 * W / 3 - bw / 2 + 7 * H / 1080))
  read -r r g b <<< "$(pixel "look-$W-strip" "$rim_x" $((H / 3)))"
  rim="$r $g $b"
  local hint
  hint=$(plate_box "look-$W-board" "${W}x$((H / 10))+0+$((H - H / 10))")
  read -r _ hint_top _ hint_bottom <<< "$hint"
  if [ "$r" -gt 150 ] && [ $((2 * g)) -gt "$r" ] && [ $((hint_bottom - hint_top)) -ge $((50 * H / 1080 + 10)) ]; then
    pass "$W x $H: the button and the hint drawn larger ($bw pixels wide, hint plate $((hint_bottom - hint_top)) high)"
  else
    fail "$W x $H: the button's rim at ($rim_x, $((H / 3))) is $rim; the hint's plate: ${hint:-none}"
  fi
}
look_at_size 3840 2160
look_at_size 1366 768
fi

# -- The organiser's list as Excel saves it: 20 people, 5 with photos, two named 张伟 in different
# groups, the rest as name cards; a prize of 20 drawn 5 a press with a remote's Page Down alone;
# everyone drawn once, by ID, the namesakes told apart in the record; a newcomer added to the list
# after the first press, the workbook saved again in its place.
if subject list; then
dir=$(stage_event list)
make_photos "$dir" 5 800x600 'rgb(0,200,0)'
# The rows given, saved by LibreOffice as 名单.xlsx beside imgs/, replacing the last save at once.
save_list() {
  mkdir -p "$work/list-source"
  cat > "$work/list-source/名单.csv"
  (cd "$work/list-source" && soffice -env:UserInstallation="file://$work/lo" --headless \
    --infilter=CSV:44,34,76,1 --convert-to xlsx 名单.csv > /dev/null 2>&1) || fail "LibreOffice saved no workbook"
  mv "$work/list-source/名单.xlsx" "$dir/名单.xlsx"
}
list_rows() {
  echo "工号,姓名,部门,照片"
  for i in $(seq 0 19); do
    case $i in
      [0-4]) echo "E$i,有照片$i,研发部,p$i.jpg" ;;
      5) echo "E5,张伟,销售部," ;;
      6) echo "E6,张伟,市场部," ;;
      *) echo "E$i,员工$i,研发部," ;;
    esac
  done
}
list_rows | save_list
printf '奖项=Many:20;\n每次抽取=Many:5;\n' > "$dir/setting.txt"
start "$dir"
loaded
list_lines() { cat "$dir"/results/*.csv 2>/dev/null | grep -c '^"[^"]*","Many",[0-9]*,' || true; }
next_press() {
  xdotool key Next
  sleep 0.5
  xdotool key Next
  sleep 2.5
  [ -n "${2:-}" ] && shot "$2"
  xdotool key Next
  for _ in $(seq 240); do
    [ "$(list_lines)" = "$1" ] && break
    sleep 0.25
  done
  sleep 1.5
  [ -n "${3:-}" ] && shot "$3"
  xdotool key Next
  sleep 1.5
}
next_press 5 list-strip list-reveal
# The list saved again on the board: a newcomer joins, and the draw takes it without a restart.
{
  list_rows
  echo "E20,新人,研发部,"
} | save_list
for _ in $(seq 40); do
  grep -q "名单.xlsx changed: 21 take part now; 1 joined" "$log" && break
  sleep 0.25
done
shot list-changed
if grep -q "名单.xlsx changed: 21 take part now; 1 joined" "$log"; then
  pass "the list saved during the evening: taken on the board, one newcomer"
else
  fail "the list saved during the evening was not taken"
fi
next_press 10
next_press 15
next_press 20
shot list-board
record=$(ls "$dir"/results/*.csv 2>/dev/null | head -n 1)
ids=$(grep '^"[^"]*","Many",[0-9]*,' "$record" | grep -o ',"E[0-9]*",' | sort -u | wc -l)
openings=$(grep -c '抽奖开始' "$record" || true)
# Twenty-one people for twenty slots once the newcomer joins: one of them, maybe a 张伟, is not drawn.
if [ "$ids" = 20 ] && [ "$openings" = 2 ] && grep -qE '"张伟（(销售部|市场部)）"' "$record" \
  && ! grep -q '"张伟"' "$record"; then
  pass "the list: 20 drawn once by ID with Page Down alone, the two 张伟 told apart, the change in the record"
else
  fail "the list: $ids IDs and $openings openings in $(cat "$record")"
fi
xdotool key Escape
wait_exit 3
fi

# -- Two displays, as a laptop with a projector: an X server of its own with the dummy driver's
# heads, 1280x720 and 1024x768 beside it. The draw on the display asked for, --check listing
# both, and the choice kept for the next start.
if subject screens; then
cat > "$work/xorg.conf" << 'EOF'
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 64000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 2304 768
    Modes "1280x720"
  EndSubSection
EndSection
EOF
# The server itself: the Xorg on the path may be the legacy wrapper, which refuses a user not on a console.
xorg=/usr/lib/xorg/Xorg
[ -x "$xorg" ] || xorg=$(command -v Xorg)
"$xorg" -displayfd 1 -config "$work/xorg.conf" -noreset -nolisten tcp -logfile "$work/xorg.log" \
  > "$work/xorg.display" 2> /dev/null &
xorg_pid=$!
for _ in $(seq 100); do
  [ -s "$work/xorg.display" ] && break
  sleep 0.1
done
xvfb_display=$DISPLAY
export DISPLAY=":$(head -n 1 "$work/xorg.display")"
# The second head counts as connected once its mode is set and the server has polled its outputs
# again, as a full query of them makes it.
projector_on() {
  xrandr --addmode DUMMY1 1024x768 2> /dev/null || true
  xrandr --output DUMMY1 --mode 1024x768 --right-of DUMMY0 && xrandr > /dev/null
}
if [ ! -s "$work/xorg.display" ] || ! projector_on; then
  fail "no X server with two displays: $(tail -n 3 "$work/xorg.log" 2> /dev/null)"
else
  dir=$(stage_event screens)
  make_photos "$dir" 8 800x600 'rgb(0,200,0)'
  printf '奖项=Grand:1;Second:2;\n' > "$dir/setting.txt"
  checked=$( (cd "$dir" && ./vantor --check --screen 2) 2>&1 || true)
  if grep -q "display 1: 1280 x 720 at 0,0 (DUMMY0): the operator's view goes here" <<< "$checked" \
    && grep -q "display 2: 1024 x 768 at 1280,0 (DUMMY1): the draw goes here" <<< "$checked" \
    && grep -q "^Screen: 1024 x 768" <<< "$checked"; then
    pass "--check lists both displays, the one the draw would use and the operator's"
  else
    fail "--check on two displays: $(grep -i "display\|screen" <<< "$checked")"
  fi
  geometry() { xdotool search --onlyvisible --name '^Vantor$' getwindowgeometry 2> /dev/null | tr -d '\n'; }
  start "$dir" --screen 2
  loaded
  if [[ "$(geometry)" == *"Position: 1280,0"*"Geometry: 1024x768"* ]] && grep -q "屏幕=2" "$dir/screen.txt"; then
    pass "--screen 2: the draw covers the second display, and the choice is kept"
  else
    fail "--screen 2: the window is $(geometry); screen.txt: $(cat "$dir/screen.txt" 2> /dev/null)"
  fi
  # A whole draw on the projector.
  xdotool key space
  sleep 0.5
  xdotool key space
  sleep 2.5
  xdotool key space
  for _ in $(seq 60); do
    grep -qs '"Grand",1,' "$dir"/results/*.csv && break
    sleep 0.25
  done
  sleep 1
  shot screens-reveal
  if grep -qs '"Grand",1,' "$dir"/results/*.csv && ! near screens-reveal 1280 384 "0 0 0"; then
    pass "a draw on the second display: its winner recorded"
  else
    fail "a draw on the second display: $(tail -n 2 "$log")"
  fi
  # The operator's view on the first display, a window of three quarters of it (960 x 540 at
  # 160,90), its page on a grid of 33-pixel lines: after the winner is placed, their row with its
  # withdraw button (165 x 26, 16 from the right) in the place of the newest, looked at beside
  # its label.
  xdotool key Next
  operator_button="$((160 + 960 - 16 - 165 + 8)) $((90 + 8 * 33 + 16))"
  if await_points operator 10 170 100 "66 0 6" $operator_button "255 226 150"; then
    pass "the operator's view on the other display: the winner listed with a withdraw button"
  else
    fail "no operator's view with the winner"
  fi
  # Two clicks withdraw; the keyboard still drives the draw afterwards.
  xdotool mousemove $operator_button click 1
  if await_points operator-asked 5 $operator_button "200 30 30"; then pass "the first click asks"; else fail "the first click did not ask"; fi
  xdotool click 1
  for _ in $(seq 40); do
    [ "$(grep -c '"Grand",1,' "$dir"/results/*.csv)" = 2 ] && break
    sleep 0.25
  done
  if [ "$(grep -c '"Grand",1,' "$dir"/results/*.csv)" = 2 ]; then
    pass "the second click withdraws the winner into the record"
  else
    fail "no withdrawal from the operator's view: $(cat "$dir"/results/*.csv)"
  fi
  xdotool key Next
  green=""
  for _ in $(seq 20); do
    shot operator-keys
    green=$(plate_box operator-keys 1024x768+1280+0 'rgb(0,200,0)')
    [ -n "$green" ] && break
    sleep 0.25
  done
  xdotool key Escape
  wait_exit 3
  if [ -n "$green" ] && [ "$status" = 0 ]; then
    pass "after the clicks the keys still drive the draw: Page Down shows the strip, Esc ends"
  else
    fail "the keys after the operator's clicks: strip at '$green', status $status"
  fi
  # The next start, without --screen, goes where the operator chose.
  projector_on
  start "$dir" --resume
  loaded
  if [[ "$(geometry)" == *"Position: 1280,0"* ]]; then
    pass "the kept choice: the next start is on the second display again"
  else
    fail "the kept choice: the window is $(geometry)"
  fi
  xdotool key Escape
  wait_exit 3
fi
kill "$xorg_pid" 2> /dev/null || true
export DISPLAY=$xvfb_display
fi

if [ $failures -ne 0 ]; then
  echo "$failures window test(s) failed; screenshots kept in $work"
  trap - EXIT
  kill "$xvfb" 2>/dev/null || true
  exit 1
fi
echo "all window tests passed"
