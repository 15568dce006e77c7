#!/usr/bin/env bash
# Builds the Debian package of the program, build-package/zaf_<version>_<arch>.deb: an
# optimised build without tests or benchmarks, installed under /usr, its library dependencies
# worked out by dpkg-shlibdeps. Install it with: sudo apt install ./build-package/zaf_*.deb
#   scripts/package.sh [CMAKE FLAGS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${ZAF_PACKAGE_BUILD_DIR:-build-package}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZAF_BUILD_TESTS=OFF \
    -DZAF_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr "$@"
elif [ $# -gt 0 ]; then
  cmake -S . -B "$build" "$@"
fi
cmake --build "$build"
(cd "$build" && rm -f zaf_*.deb && cpack -G DEB)
ls "$build"/zaf_*.deb
