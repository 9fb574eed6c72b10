# The window tests' helpers: sourced. Screenshots are $work/NAME.png; the program runs as $pid.
#   pixel NAME X Y          "r g b" of one pixel
#   near NAME X Y "R G B"   whether that pixel is within 12 of the colour
#   shot NAME               a screenshot of the whole screen ($DISPLAY)
#   await NAME X Y "R G B" [SECONDS]   takes screenshots until that pixel is near the colour; false
#                           when the seconds (5 unless given) run out
#   await_points NAME SECONDS X Y "R G B" [X Y "R G B"...]   takes screenshots until every pixel is
#                           near its colour in one of them; false, saying what the last one showed,
#                           when the seconds run out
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

await_points() {
  local name=$1 seconds=$2
  shift 2
  local points=("$@") i all
  for _ in $(seq $((seconds * 4))); do
    shot "$name"
    all=1
    for ((i = 0; i < ${#points[@]}; i += 3)); do
      near "$name" "${points[i]}" "${points[i + 1]}" "${points[i + 2]}" || { all=0; break; }
    done
    [ $all = 1 ] && return 0
    sleep 0.25
  done
  for ((i = 0; i < ${#points[@]}; i += 3)); do
    echo "  $name: (${points[i]}, ${points[i + 1]}) is $(pixel "$name" "${points[i]}" "${points[i + 1]}"), not ${points[i + 2]}"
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
