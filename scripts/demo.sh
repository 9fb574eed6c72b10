#!/usr/bin/env bash
# Installs what is missing, builds, and runs Vantor on the demo event in build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
cd build/demo
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here: running on a virtual 1920x1080 screen (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1920x1080x24" ./vantor
fi
exec ./vantor
