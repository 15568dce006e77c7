#!/usr/bin/env bash
# Starts the kit's web server for the news, alerts and message-of-the-day pages and the
# divers' published web sites:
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
# The divers' published web sites are read where the file area keeps them.
mkdir -p "$kit/ftp/home/zaf/user_data" "$kit/web/zaf"
ln -sfn "$kit/ftp/home/zaf/user_data" "$kit/web/zaf/user_data"
start_daemon web "$kit" "$2" /usr/bin/python3 -m http.server "$2" --bind 127.0.0.1 --directory "$kit/web"
