#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan in its own build
# directory, and runs every test. The test build is unoptimised with line tables only: it
# compiles in half the time of an optimised one, and the sanitizers still name every line.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export ZAF_BUILD_DIR=${ZAF_BUILD_DIR:-build-test}
scripts/build.sh -DZAF_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1
# A sharing server kit of the tests' own, in a private directory on free ports, so a kit
# a developer runs is never touched; the server tests must find it (ZAF_TEST_KIT_REQUIRED).
kit=$(mktemp -d "${TMPDIR:-/tmp}/zaf-test-kit.XXXXXX")
read -r db_port ftp_port web_port < <(/usr/bin/python3 -c '
import socket
socks = [socket.socket() for _ in range(3)]
for s in socks: s.bind(("127.0.0.1", 0))
print(*[s.getsockname()[1] for s in socks])')
trap 'tools/server_kit/stop.sh "$kit"; rm -rf "$kit"' EXIT
tools/server_kit/start.sh "$kit" --ports "$db_port" "$ftp_port" "$web_port"
export ZAF_TEST_KIT_DIR=$kit ZAF_TEST_KIT_REQUIRED=1
(cd "$ZAF_BUILD_DIR" && ctest --output-on-failure --timeout 600 -j2)
# A short run of every fuzz target over its seed corpus: the readers still refuse bad input
# without a crash (scripts/fuzz.sh SECONDS runs them longer).
scripts/fuzz.sh 5
