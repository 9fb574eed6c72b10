#!/usr/bin/env bash
# Every message the program shows in the organiser's language has its translation in every
# catalogue of po/: run.sh <source folder>
set -euo pipefail
cd "$1"
pot=$(mktemp)
trap 'rm -f "$pot"' EXIT
xgettext -C --from-code=UTF-8 --keyword=Tr --keyword=TrPlural:1,2 --keyword=TrMark --no-location \
  -o "$pot" app/*.cpp assets/*.cpp os/*.cpp platform/*.cpp
failures=0
for po in po/*.po; do
  # msgcmp's status alone: under pipefail a pipe through grep would read its failure as a pass.
  if lacking=$(msgcmp "$po" "$pot" 2>&1); [ -n "$(grep -v 'warning: header field' <<< "$lacking")" ]; then
    echo "$lacking"
    echo "FAIL: $po lacks the messages above"
    failures=$((failures + 1))
  elif ! msgfmt --check -o /dev/null "$po"; then
    failures=$((failures + 1))
  else
    echo "ok: $po"
  fi
done
[ $failures = 0 ]
