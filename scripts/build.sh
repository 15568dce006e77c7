#!/usr/bin/env bash
# Configures and builds the program, the tests and the benchmarks with Ninja. A build
# directory made before keeps its settings; flags given here are applied to it as well.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZAF_BUILD_DIR:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
elif [ $# -gt 0 ]; then
  cmake -S . -B "$build" "$@"
fi
# ZAF_BUILD_TARGETS names what to build (the program alone, say); unset: everything.
# shellcheck disable=SC2086
cmake --build "$build" ${ZAF_BUILD_TARGETS:+--target $ZAF_BUILD_TARGETS}
