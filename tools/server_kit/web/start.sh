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
. "$here/../daemon.sh"
kit=$(mkdir -p "$1" && cd "$1" && pwd)

mkdir -p "$kit/web"
cp -rn "$here/pages/." "$kit/web/"
start_daemon web "$kit" "$2" /usr/bin/python3 -m http.server "$2" --bind 127.0.0.1 --directory "$kit/web"
