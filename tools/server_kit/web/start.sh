#!/usr/bin/env bash
# Starts the kit's web server for the news, alerts and message-of-the-day pages:
#   start.sh KITDIR PORT
# Pages are served from KITDIR/web; missing ones are copied from the sample pages beside this
# script, so a club edits its own copies and an update of the kit never overwrites them. The
# process id is kept in KITDIR/web.pid and its log in KITDIR/web.log.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 KITDIR PORT" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
kit=$(mkdir -p "$1" && cd "$1" && pwd)
port=$2
pidfile="$kit/web.pid"

if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
  echo "the web server already runs (pid $(cat "$pidfile"))"
  exit 0
fi
mkdir -p "$kit/web"
cp -rn "$here/pages/." "$kit/web/"
nohup /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$kit/web" \
  >>"$kit/web.log" 2>&1 </dev/null &
echo $! >"$pidfile"

for _ in $(seq 1 100); do
  if ! kill -0 "$(cat "$pidfile")" 2>/dev/null; then
    rm -f "$pidfile"
    echo "the web server did not start; see $kit/web.log" >&2
    tail -n 5 "$kit/web.log" >&2 || true
    exit 1
  fi
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "news pages on http://127.0.0.1:$port/ (pid $(cat "$pidfile"))"
    exit 0
  fi
  sleep 0.1
done
echo "the web server did not answer on port $port; see $kit/web.log" >&2
exit 1
