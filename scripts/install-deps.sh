#!/usr/bin/env bash
# Installs from Debian's packages whatever is needed and missing:
#   install-deps.sh         the build, the demo, the tests, the benchmarks and the package
#   install-deps.sh --run   only building and running the program (and PACKAGE... given after it)
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libcairo2-dev libpango1.0-dev libfontconfig-dev libturbojpeg0-dev libjpeg62-turbo-dev libpng-dev
  fonts-arphic-uming
)
if [ "${1:-}" = "--run" ]; then
  shift
  packages+=("$@")
else
  packages+=(
    libgtest-dev libbenchmark-dev
    xvfb xdotool imagemagick
    clang libclang-rt-14-dev
    dpkg-dev
    libreoffice-calc-nogui unzip
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
