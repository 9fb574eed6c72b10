#!/usr/bin/env bash
# The Windows program, cross-built here with mingw-w64:
#   windows.sh          builds build-windows/Vantor-<version>-windows-x64.zip (the portable folder)
#                       and build-windows/Vantor-<version>-setup.exe (the installer)
#   windows.sh --test   the same, then runs the unit tests and a real-window check under wine
# The libraries come from scripts/windows-deps.sh (built once, then kept outside the clone).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh --windows
deps=$(scripts/windows-deps.sh)
build=$root/build-windows

echo "== cross-build for Windows x64"
# A new libraries' prefix (the recipe changed): what CMake found in the old one is forgotten.
if [ "$(cat "$build/deps-prefix" 2> /dev/null)" != "$deps" ]; then
  rm -f "$build/CMakeCache.txt"
  mkdir -p "$build"
  echo "$deps" > "$build/deps-prefix"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows-x64.cmake" -DCMAKE_PREFIX_PATH="$deps" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DVANTOR_WERROR=ON -DVANTOR_BENCHMARKS=OFF > /dev/null
# The skin, icon and demo generators are Windows programs too: they run under wine as they are built.
source tests/support/wine.sh
wine_setup "$build/wine" "$deps"
cmake --build "$build"

version=$(sed -n 's/^project(Vantor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The program's folder, and the demo event (its photos and settings; the default skins serve it).
stage=$build/package/program
demo=$build/package/demo
rm -rf "$build/package"
mkdir -p "$stage" "$demo"
cp "$build/vantor.exe" "$build/vantor.ico" "$stage/"
cp -r "$build/skins" "$stage/skins"
# The default roll and fanfare: in the portable folder they are the event's own sounds/, to be
# replaced by the organiser's.
cp -r "$build/sounds" "$stage/sounds"
# The messages in the organiser's language, found beside the program.
cp -r "$build/locale" "$stage/locale"
# Notepad's way: a byte-order mark and CR LF line ends.
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' packaging/windows/README.txt; } > "$stage/README.txt"
cp -r "$build/demo/imgs" "$build/demo/setting.txt" "$demo/"
# The DLLs the program loads, and the ones they load, from the libraries' prefix and the compiler's
# runtime; Windows' own are left to Windows.
dll_dirs=("$deps/bin" /usr/x86_64-w64-mingw32/lib /usr/lib/gcc/x86_64-w64-mingw32/*-posix)
declare -A dll_from # each DLL shipped: the file it was copied from
queue=("$stage/vantor.exe")
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    [ -e "$stage/$dll" ] && continue
    for dir in "${dll_dirs[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$stage/"
        dll_from[$dll]=$dir/$dll
        x86_64-w64-mingw32-strip --strip-unneeded "$stage/$dll"
        queue+=("$stage/$dll")
        break
      fi
    done
  done
done
x86_64-w64-mingw32-strip "$stage/vantor.exe"

# The licences of the libraries that ship: for each DLL, the Debian copyright file of the library it
# was built from (the same source, built here for Windows) or of the compiler's package it comes
# from, with the licence texts those files refer to.
licence_package() { # a DLL built in the libraries' prefix -> the Debian package of its library
  case $1 in
    SDL2.dll) echo libsdl2-2.0-0 ;;
    SDL2_mixer.dll) echo libsdl2-mixer-2.0-0 ;;
    libcairo*) echo libcairo2 ;;
    libpango*) echo libpango-1.0-0 ;;
    libglib* | libgobject* | libgio* | libgmodule* | libgthread* | libintl*) echo libglib2.0-0 ;;
    libffi*) echo libffi8 ;;
    libpcre2*) echo libpcre2-8-0 ;;
    libfribidi*) echo libfribidi0 ;;
    libharfbuzz*) echo libharfbuzz0b ;;
    libpixman*) echo libpixman-1-0 ;;
    libpng*) echo libpng16-16 ;;
    libturbojpeg*) echo libturbojpeg0 ;;
    libjpeg*) echo libjpeg62-turbo ;;
    libzip*) echo libzip4 ;;
    libexpat*) echo libexpat1 ;;
    *) return 1 ;;
  esac
}
licences=$stage/licences
mkdir -p "$licences"
{
  printf 'The libraries shipped with Vantor, each under its own licence: the file named beside each\n'
  printf 'DLL is the copyright file of its library as Debian distributes it.\n\n'
} > "$licences/README.txt"
for dll in $(printf '%s\n' "${!dll_from[@]}" | sort); do
  package=$(licence_package "$dll") || package=$(dpkg -S "${dll_from[$dll]}" 2> /dev/null | head -n 1 | cut -d: -f1)
  copyright=/usr/share/doc/$package/copyright
  if [ -z "$package" ] || [ ! -f "$copyright" ]; then
    echo "No licence known for $dll (from ${dll_from[$dll]}): name its library in licence_package"
    exit 1
  fi
  cp "$copyright" "$licences/$package.txt"
  echo "$dll: $package.txt" >> "$licences/README.txt"
done
for text in /usr/share/common-licenses/*; do
  name=$(basename "$text")
  if grep -qE "common-licenses/$name([^-.0-9A-Za-z]|\$)" "$licences"/*.txt; then
    cp "$text" "$licences/$name.txt"
  fi
done

# The portable zip is an event folder with the program inside, as organisers copy one from event
# to event: the demo's photos and settings beside the program, to be replaced by the event's own.
zip=$build/Vantor-$version-windows-x64.zip
rm -f "$zip"
mkdir -p "$build/package/zip"
cp -r "$stage" "$build/package/zip/Vantor"
cp -r "$demo"/* "$build/package/zip/Vantor/"
# Written with Python's zipfile, which marks each name that is not ASCII as UTF-8 (bit 11 of its
# flags), so that Windows' own extractor unpacks imgs\梁燕.jpg as it is named; Info-ZIP's zip marks
# them only in some locales.
(cd "$build/package/zip" && python3 - "$zip" Vantor << 'EOF'
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    z.write(sys.argv[2])
    for top, dirs, files in os.walk(sys.argv[2]):
        dirs.sort()
        for name in dirs + sorted(files):
            z.write(os.path.join(top, name))
EOF
)
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DDEMO="$demo" -DOUTFILE="$build/Vantor-$version-setup.exe" \
  packaging/windows/installer.nsi
echo "Windows: $zip ($(du -h "$zip" | cut -f1)), $build/Vantor-$version-setup.exe"

[ "${1:-}" = "--test" ] || exit 0

echo "== the zip's names, as a reader that follows only the zip's own flags reads them"
listed=$(python3 -c 'import sys, zipfile; print("\n".join(i.filename.rstrip("/") for i in zipfile.ZipFile(sys.argv[1]).infolist()))' "$zip" | LC_ALL=C sort)
present=$(cd "$build/package/zip" && find Vantor | LC_ALL=C sort)
if [ "$listed" = "$present" ]; then
  echo "ok: $(wc -l <<< "$present") names, $(ls "$build/package/zip/Vantor/imgs" | head -n 1) among them"
else
  echo "FAIL: the zip's names differ from the files':"
  diff <(echo "$listed") <(echo "$present") | head -n 10
  exit 1
fi

echo "== the unit tests under wine"
(cd tests/data && wine_run "$build/vantor_engine_tests.exe" --gtest_brief=1)
(cd tests/data && wine_run "$build/vantor_render_tests.exe" --gtest_brief=1)
(cd tests/data && wine_run "$build/vantor_tests.exe" --gtest_brief=1)

echo "== the real window under wine"
bash tests/window/wine.sh "$build" "$build/package/zip/Vantor"
