# A virtual screen of its own for a test or a measurement: sourced, then
#   start_xvfb WIDTHxHEIGHT LOG   sets xvfb_display (":N") and xvfb_pid
# The server picks a display number nobody uses and names it once it takes connections, so two
# servers never clash and nothing connects too early.
start_xvfb() {
  local size=$1 log=$2 numbers
  numbers=$(mktemp)
  for _ in 1 2 3; do
    Xvfb -displayfd 1 -screen 0 "${size}x24" -nolisten tcp > "$numbers" 2> "$log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
      [ -s "$numbers" ] && break
      kill -0 "$xvfb_pid" 2> /dev/null || break
      sleep 0.1
    done
    if [ -s "$numbers" ]; then
      xvfb_display=":$(head -n 1 "$numbers")"
      rm -f "$numbers"
      return 0
    fi
    kill "$xvfb_pid" 2> /dev/null || true
  done
  rm -f "$numbers"
  echo "Xvfb did not start: $(tail -n 3 "$log")" >&2
  return 1
}
