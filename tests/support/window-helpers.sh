# The window tests' helpers: sourced. Screenshots are $work/NAME.png; the program runs as $pid.
#   pixel NAME X Y          "r g b" of one pixel
#   near NAME X Y "R G B"   whether that pixel is within 12 of the colour
#   shot NAME               a screenshot of the whole screen ($DISPLAY)
#   await NAME X Y "R G B" [SECONDS]   takes screenshots until that pixel is near the colour; false
#                           when the seconds (5 unless given) run out
#   wait_exit SECONDS       waits for the program to end: status is its exit status, or "running"

shot() { import -display "$DISPLAY" -window root "$work/$1.png"; }

pixel() {
  convert "$work/$1.png" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

near() {
  local got want
  read -r -a got <<< "$(pixel "$1" "$2" "$3")"
  read -r -a want <<< "$4"
  for c in 0 1 2; do
    local d=$((got[c] - want[c]))
    [ ${d#-} -le 12 ] || return 1
  done
}

await() {
  local name=$1 x=$2 y=$3 colour=$4 seconds=${5:-5}
  for _ in $(seq $((seconds * 4))); do
    shot "$name"
    near "$name" "$x" "$y" "$colour" && return 0
    sleep 0.25
  done
  return 1
}

wait_exit() {
  local limit=$1
  status=running
  for _ in $(seq $((limit * 10))); do
    if ! kill -0 "$pid" 2> /dev/null; then
      status=0
      wait "$pid" || status=$?
      pid=""
      return
    fi
    sleep 0.1
  done
}
