#!/usr/bin/env bash
# Stops the kit's web server started from KITDIR: stop.sh KITDIR
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 KITDIR" >&2
  exit 2
fi
pidfile="$1/web.pid"
[ -f "$pidfile" ] || exit 0
pid=$(cat "$pidfile")
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
fi
rm -f "$pidfile"
