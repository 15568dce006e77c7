#!/usr/bin/env bash
# Builds the Debian package of the program, build-package/zaf_<version>_<arch>.deb: an
# optimised build without tests or benchmarks, installed under /usr, its library dependencies
# worked out by dpkg-shlibdeps. Install it with: sudo apt install ./build-package/zaf_*.deb
#
#   ZAF_RELEASE_PUBLIC_KEY=<64 hex digits> scripts/package.sh [CMAKE FLAGS]
#   scripts/package.sh --without-upgrades [CMAKE FLAGS]
#
# A package installs program upgrades only with a signature by its publisher's key: the
# public half (update_key.public of `zaf_sign_update keygen`) is built in. Without one the
# package is refused, unless --without-upgrades asks for a program that installs none.
set -euo pipefail
cd "$(dirname "$0")/.."

key=${ZAF_RELEASE_PUBLIC_KEY:-}
if [ "${1:-}" = --without-upgrades ]; then
  shift
  [ -z "$key" ] || { echo "package.sh: ZAF_RELEASE_PUBLIC_KEY and --without-upgrades contradict each other" >&2; exit 2; }
  echo "Building without a release key: the package installs no program upgrades (\"Check for Updates\" says they cannot be verified)."
else
  for arg in "$@"; do
    case "$arg" in
      -DZAF_UPDATE_PUBLIC_KEY*) echo "package.sh: give the key as ZAF_RELEASE_PUBLIC_KEY, not $arg" >&2; exit 2 ;;
    esac
  done
  if [ -z "$key" ]; then
    echo "package.sh: no release key. Set ZAF_RELEASE_PUBLIC_KEY to the publisher's public key (64 hex digits," >&2
    echo "  update_key.public of 'zaf_sign_update keygen'), or pass --without-upgrades for a package that" >&2
    echo "  installs no program upgrades." >&2
    exit 2
  fi
  if ! [[ $key =~ ^[0-9a-fA-F]{64}$ ]]; then
    echo "package.sh: ZAF_RELEASE_PUBLIC_KEY must be 64 hex digits" >&2
    exit 2
  fi
  if [ "${key,,}" = "$(tr -d '[:space:]' <tools/sign_update/development_key/update_key.public)" ]; then
    echo "package.sh: ZAF_RELEASE_PUBLIC_KEY is the development key, whose secret half is in this repository;" >&2
    echo "  a package must trust its publisher's own key." >&2
    exit 2
  fi
fi

scripts/install-deps.sh
build=${ZAF_PACKAGE_BUILD_DIR:-build-package}
# The key is given at every run, so a build directory never keeps one from an earlier run.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZAF_BUILD_TESTS=OFF \
    -DZAF_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr "-DZAF_UPDATE_PUBLIC_KEY=$key" "$@"
else
  cmake -S . -B "$build" "-DZAF_UPDATE_PUBLIC_KEY=$key" "$@"
fi
cmake --build "$build"
(cd "$build" && rm -f zaf_*.deb && cpack -G DEB)
ls "$build"/zaf_*.deb
