#!/usr/bin/env bash
# Starts the kit's file area: start.sh KITDIR PORT [USER PASSWORD]
# Files live in KITDIR/ftp (created with the remote layout when missing); the process id is
# kept in KITDIR/ftp.pid and its log in KITDIR/ftp.log. A server already running from this
# KITDIR is left as it is.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 KITDIR PORT [USER PASSWORD]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
kit=$(mkdir -p "$1" && cd "$1" && pwd)
port=$2
user=${3:-zaf}
password=${4:-vospelk}
pidfile="$kit/ftp.pid"

if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
  echo "the file area already runs (pid $(cat "$pidfile"))"
  exit 0
fi
mkdir -p "$kit/ftp/home/zaf/user_data" "$kit/ftp/home/zaf/update0.6x"
# A new server offers nothing newer than the program it came with; the club replaces this
# list (and adds the signed files it names) when it hands out an update.
list="$kit/ftp/home/zaf/update0.6x/upgrade.txt"
if [ ! -f "$list" ]; then
  printf 'ZAF.EXE May 19 12:00\r\nUPGRADE.EXE Nov 14 14:59\r\nHELP May 19 12:00\r\nWEB TEMPLATES Nov 22 22:15\r\n' >"$list"
fi
# Debian's pyftpdlib belongs to the system interpreter, whatever python3 comes first on PATH.
nohup /usr/bin/python3 "$here/ftp_server.py" --root "$kit/ftp" --port "$port" \
  --user "$user" --password "$password" >>"$kit/ftp.log" 2>&1 </dev/null &
echo $! >"$pidfile"

# Ready when the port answers; a server that died on start leaves its reason in the log.
for _ in $(seq 1 100); do
  if ! kill -0 "$(cat "$pidfile")" 2>/dev/null; then
    rm -f "$pidfile"
    echo "the file area did not start; see $kit/ftp.log" >&2
    tail -n 5 "$kit/ftp.log" >&2 || true
    exit 1
  fi
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "file area on ftp://127.0.0.1:$port/ (pid $(cat "$pidfile"))"
    exit 0
  fi
  sleep 0.1
done
echo "the file area did not answer on port $port; see $kit/ftp.log" >&2
exit 1
