#!/usr/bin/env bash
# Stops the kit's web server started from KITDIR: stop.sh KITDIR
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 KITDIR" >&2; exit 2; }
. "$(cd "$(dirname "$0")" && pwd)/../daemon.sh"
stop_daemon web "$1"
