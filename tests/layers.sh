#!/usr/bin/env bash
# The layers include only what lies below them: run.sh <source folder>. The link checks catch calls
# the wrong way; this catches a header taken the wrong way, which may compile without any call.
set -euo pipefail
cd "$1"
failures=0
# layer, then the folders its files may include from
allowed=(
  "gfx gfx"
  "os os"
  "engine engine gfx"
  "assets assets engine gfx os"
  "render render assets engine gfx"
  "app app render assets engine gfx os"
)
for rule in "${allowed[@]}"; do
  read -r layer uses <<< "$rule"
  pattern=$(printf '%s\\|' $uses)
  while IFS= read -r line; do
    echo "wrong way: $line"
    failures=$((failures + 1))
  # The program's entry (VantorApp.cpp) stands above every layer and puts the desktop under the window.
  done < <(grep -Hn '^#include "' "$layer"/*.h "$layer"/*.cpp | grep -v '^app/VantorApp.cpp:' \
    | grep -v "#include \"\\(${pattern%\\|}\\)[/.]" || true)
done
if [ "$failures" -gt 0 ]; then
  echo "0 passed, $failures failed"
  exit 1
fi
echo "layers: every include points down"
