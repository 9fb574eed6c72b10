#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and passes every test: the normal build
# with warnings as errors (unit tests and the real window under Xvfb), then AddressSanitizer with UndefinedBehaviorSanitizer,
# ThreadSanitizer on the loader, bounded runs of the settings, list and photo fuzzers, and the Windows
# program cross-built, packed, and tested under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-deps.sh --windows
jobs=$(nproc)

# The Windows build's libraries are built from source once (then kept outside the clone): in the
# background at the lowest priority, where they take the time the tests below leave idle (the window
# tests wait on the screen, the fuzzers use one core).
mkdir -p build-windows
nice -n 19 scripts/windows-deps.sh > build-windows/deps.log 2>&1 &
windows_deps=$!

echo "== formatting"
scripts/format.sh --check

echo "== build and test"
cmake -S . -B build -G Ninja -DVANTOR_WERROR=ON
cmake --build build

# The sanitizers' and fuzzers' builds, likewise in the background at the lowest priority, while the
# real window's tests below wait on the screen; each phase that needs one waits for it first.
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
tsan="-fsanitize=thread"
build_checks() {
  # The skin and demo generators run during the builds, instrumented too.
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOR_WERROR=ON -DVANTOR_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
  nice -n 19 cmake --build build-asan
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOR_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$tsan" -DCMAKE_EXE_LINKER_FLAGS="$tsan"
  # The tests need the default skins, whose generator runs among the same libraries.
  TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp" nice -n 19 cmake --build build-tsan --target vantor_tests
  CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_FUZZ=ON \
    -DVANTOR_TESTS=OFF -DVANTOR_BENCHMARKS=OFF
  nice -n 19 cmake --build build-fuzz --target vantor_settings_fuzz vantor_list_fuzz vantor_photo_fuzz
}
(build_checks) > build-checks.log 2>&1 &
checks_build=$!
checks_built() { wait "$checks_build" || { tail -n 60 build-checks.log; exit 1; }; }

(cd build && ctest --output-on-failure -j"$jobs")

echo "== the Debian package, unpacked into a root of its own"
scripts/package.sh > /dev/null
root=$(mktemp -d)
event=$(mktemp -d)
trap 'rm -rf "$root" "$event"' EXIT
dpkg-deb -x build-package/vantor_*.deb "$root"
# An event folder without skins of its own: the package's default skins serve it.
cp -r build/demo/imgs build/demo/setting.txt "$event/"
"$root/usr/bin/vantor" --version
"$root/usr/bin/vantor" --check "$event" | tee "$root/check.txt"
grep -q "^Skins: $root/usr/bin/../share/vantor/skins/" "$root/check.txt"
# And its default roll and fanfare, decoded as the draw decodes them.
grep -q "fanfare for the winner: $root/usr/bin/../share/vantor/sounds/fanfare.wav (the default)" "$root/check.txt"
! grep -q "does not play" "$root/check.txt"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
checks_built
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-asan && ctest --output-on-failure -j"$jobs")

echo "== ThreadSanitizer: the loader and its stop, the list read again on the side"
(cd tests/data && TSAN_OPTIONS="halt_on_error=1:suppressions=$PWD/../tsan.supp" \
  ../../build-tsan/vantor_tests --gtest_filter='LoadThumbnails.*:TheStop.*:ComposeFrame.AWholeDraw*:EventList.*:ListWatch.*')

echo "== settings, list and record, and photo fuzzers (60 s each)"
mkdir -p build-fuzz/corpus build-fuzz/list-corpus build-fuzz/photo-corpus
cp tests/data/settings/* build-fuzz/corpus/
build-fuzz/vantor_settings_fuzz -max_total_time=60 -rss_limit_mb=2048 build-fuzz/corpus
# Seeded with a list of every column, namesakes and an absent row, a text list, a record, and a
# workbook's shared strings and sheet; the first byte chooses the reader.
printf '\000工号,姓名,部门,照片,到场\r\n1,王芳,销售部,,\r\n2,张伟,销售部,,\r\n3,张伟,市场部,1.jpg,否\r\n' \
  > build-fuzz/list-corpus/list.csv
printf '\001王芳\n张伟\n' > build-fuzz/list-corpus/list.txt
printf '\002时间,奖项,名次,姓名,照片,照片标识,撤销\r\n"2026-12-31 19:30:05","一等奖","1","王芳","王芳.jpg","",""\r\n' \
  > build-fuzz/list-corpus/record.csv
printf '\003<sst><si><t>姓名</t></si><si><r><t>张</t></r><r><t>伟</t></r><rPh><t>x</t></rPh></si></sst>\000<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>工号</t></is></c></row><row r="3"><c r="A3" t="s"><v>1</v></c><c r="B3"><v>7</v></c></row><row><c t="str"><f>A1</f><v>王芳</v></c></row></sheetData></worksheet>' \
  > build-fuzz/list-corpus/list.xlsx
build-fuzz/vantor_list_fuzz -max_total_time=60 -rss_limit_mb=2048 build-fuzz/list-corpus
# Seeded with every kind of file the decoder's tests make, and the demo's skins.
(cd tests/data && VANTOR_PHOTO_SEEDS="$PWD/../../build-fuzz/photo-corpus" \
  ../../build/vantor_tests --gtest_filter='DecodePhoto.*' > /dev/null)
cp build/demo/skins/* build-fuzz/photo-corpus/
build-fuzz/vantor_photo_fuzz -max_total_time=60 -rss_limit_mb=1536 -max_len=65536 build-fuzz/photo-corpus

echo "== Windows: the zip and the installer, the unit tests and the real window under wine"
wait "$windows_deps" || { tail -n 40 build-windows/deps.log; exit 1; }
scripts/windows.sh --test

echo "All tests passed."
