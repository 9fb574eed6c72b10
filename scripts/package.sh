#!/usr/bin/env bash
# Builds the Debian package: build-package/vantor_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --run dpkg-dev
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=OFF -DVANTOR_BENCHMARKS=OFF
cmake --build build-package --target vantor skins sounds icons
(cd build-package && cpack -G DEB)
ls build-package/*.deb
