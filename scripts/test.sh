#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan in its own build
# directory, and runs every test. The test build is unoptimised with line tables only: it
# compiles in half the time of an optimised one, and the sanitizers still name every line.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export ZAF_BUILD_DIR=${ZAF_BUILD_DIR:-build-test}
scripts/build.sh -DZAF_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1
(cd "$ZAF_BUILD_DIR" && ctest --output-on-failure --timeout 600 -j2)
# A short run of every fuzz target over its seed corpus: the readers still refuse bad input
# without a crash (scripts/fuzz.sh SECONDS runs them longer).
scripts/fuzz.sh 5
