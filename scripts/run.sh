#!/usr/bin/env bash
# Installs what is missing, builds, starts the local sharing server kit when it is not
# running, and starts the program on the default home (or the one given with --home DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The program and the help table it ships, not the tests and benchmarks.
ZAF_BUILD_TARGETS="zaf zaf_help" scripts/build.sh
# The sharing server the program talks to by default; it keeps running after the program
# ends, for the next start (tools/server_kit/stop.sh stops it).
tools/server_kit/start.sh || echo "The local sharing server kit did not start; the server commands will report that." >&2
exec build/src/app/zaf "$@"
