#!/usr/bin/env bash
# Starts the kit's file area: start.sh KITDIR PORT [USER PASSWORD]
# Files live in KITDIR/ftp (created with the remote layout when missing); the process id is
# kept in KITDIR/ftp.pid and its log in KITDIR/ftp.log.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 KITDIR PORT [USER PASSWORD]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../daemon.sh"
kit=$(mkdir -p "$1" && cd "$1" && pwd)

mkdir -p "$kit/ftp/home/zaf/user_data" "$kit/ftp/home/zaf/update0.6x"
# A new server offers nothing newer than the program it came with; the club replaces this
# list (and adds the signed files it names) when it hands out an update.
list="$kit/ftp/home/zaf/update0.6x/upgrade.txt"
if [ ! -f "$list" ]; then
  printf 'ZAF.EXE May 19 12:00\r\nUPGRADE.EXE Nov 14 14:59\r\nHELP May 19 12:00\r\nWEB TEMPLATES Nov 22 22:15\r\n' >"$list"
fi
# Debian's pyftpdlib belongs to the system interpreter, whatever python3 comes first on PATH.
start_daemon ftp "$kit" "$2" /usr/bin/python3 "$here/ftp_server.py" --root "$kit/ftp" --port "$2" \
  --user "${3:-zaf}" --password "${4:-vospelk}"
