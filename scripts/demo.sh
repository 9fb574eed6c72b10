#!/usr/bin/env bash
# Installs what building and running needs and is missing, builds the program and the demo event
# only, and runs Vantor on the demo event in build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
virtual=""
[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && virtual=xvfb
scripts/install-deps.sh --run $virtual
# The tests and benchmarks are left out here; scripts/test.sh turns them on again.
cmake -S . -B build -G Ninja -DVANTOR_TESTS=OFF -DVANTOR_BENCHMARKS=OFF
cmake --build build --target demo
cd build/demo
if [ -n "$virtual" ]; then
  echo "No display here: running on a virtual 1920x1080 screen (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1920x1080x24" ./vantor
fi
exec ./vantor
