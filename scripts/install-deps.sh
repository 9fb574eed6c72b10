#!/usr/bin/env bash
# Installs from Debian's packages whatever is needed and missing:
#   install-deps.sh         the build, the demo, the tests, the benchmarks and the package
#   install-deps.sh --run   only building and running the program (and PACKAGE... given after it)
#   install-deps.sh --windows   cross-building the Windows program, packing it and testing it under
#                               wine; the libraries' sources come from Debian's source packages
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libcairo2-dev libpango1.0-dev libfontconfig-dev libturbojpeg0-dev libjpeg62-turbo-dev libpng-dev libzip-dev libexpat1-dev
  fonts-arphic-uming gettext
)
if [ "${1:-}" = "--run" ]; then
  shift
  packages+=("$@")
elif [ "${1:-}" = "--windows" ]; then
  packages=(
    cmake ninja-build pkg-config meson nasm dpkg-dev
    g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev binutils-mingw-w64-x86-64
    wine wine64 nsis python3 unzip xvfb xdotool imagemagick fonts-arphic-uming gettext
    libzip4 libexpat1 # their copyright files ship with the Windows program's DLLs
  )
  # apt-get source needs the archive's source entries: the same archive and suites as the binaries.
  if ! grep -rqs "^Types: deb-src\|^deb-src " /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "Adding source entries for Debian's archive"
    for list in /etc/apt/sources.list.d/*.sources; do
      [ -f "$list" ] && grep -q "deb.debian.org" "$list" || continue
      awk 'BEGIN { RS = ""; ORS = "\n\n" } /deb\.debian\.org/ { sub(/Types: deb/, "Types: deb-src"); print }' "$list"
    done | $sudo tee /etc/apt/sources.list.d/vantor-sources.sources > /dev/null
    if [ -f /etc/apt/sources.list ]; then
      grep "^deb .*debian" /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee -a /etc/apt/sources.list.d/vantor-sources.list > /dev/null || true
    fi
    $sudo apt-get update -qq
  fi
else
  packages+=(
    libgtest-dev libbenchmark-dev
    xvfb xdotool imagemagick
    xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
    clang libclang-rt-14-dev clang-format-14
    dpkg-dev
    libreoffice-calc-nogui unzip
    vorbis-tools flac lame
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
