#!/usr/bin/env bash
# Starts the local sharing server kit: a private MariaDB instance holding the shared tables,
# then the kit's file server and web server when they are there. No root needed and no
# system service touched: everything lives in KITDIR and listens on 127.0.0.1 only.
#
#   tools/server_kit/start.sh [KITDIR] [--ports DB FTP WEB]
#
# KITDIR defaults to ~/.local/share/zaf-server; the ports to 3307, 2121 and 8407 (the
# program's own defaults). Running it again while the kit runs does nothing; other ports
# than those it runs on are refused until it is stopped.
set -euo pipefail
kit_source=$(cd "$(dirname "$0")" && pwd)

kitdir=""
db_port=3307 ftp_port=2121 web_port=8407 ports_given=0
while [ $# -gt 0 ]; do
  case "$1" in
    --ports) db_port=$2 ftp_port=$3 web_port=$4 ports_given=1; shift 4 ;;
    *) kitdir=$1; shift ;;
  esac
done
kitdir=${kitdir:-${XDG_DATA_HOME:-$HOME/.local/share}/zaf-server}
mkdir -p "$kitdir"
kitdir=$(cd "$kitdir" && pwd)

# A kit made before keeps its ports unless others are given; kit.env says where each part
# listens, for the tests and the program's settings, and is written once they all do.
. "$kit_source/daemon.sh"
database_runs() {
  mariadb-admin --defaults-file="$kitdir/database/admin.cnf" --socket="$kitdir/database/mariadb.sock" \
    ping >/dev/null 2>&1
}
if [ -f "$kitdir/kit.env" ]; then
  . "$kitdir/kit.env"
  if [ $ports_given = 0 ]; then
    db_port=$ZAF_KIT_DB_PORT ftp_port=$ZAF_KIT_FTP_PORT web_port=$ZAF_KIT_WEB_PORT
  elif [ "$db_port $ftp_port $web_port" != "$ZAF_KIT_DB_PORT $ZAF_KIT_FTP_PORT $ZAF_KIT_WEB_PORT" ] &&
       { database_runs || daemon_runs ftp "$kitdir" || daemon_runs web "$kitdir"; }; then
    echo "The kit in $kitdir runs on ports $ZAF_KIT_DB_PORT $ZAF_KIT_FTP_PORT $ZAF_KIT_WEB_PORT;" \
         "stop it (tools/server_kit/stop.sh $kitdir) before starting it on others" >&2
    exit 1
  fi
fi

"$kit_source/database/start.sh" "$kitdir" "$db_port"
mkdir -p "$kitdir/ftp"
if [ -x "$kit_source/ftp/start.sh" ]; then
  "$kit_source/ftp/start.sh" "$kitdir" "$ftp_port"
fi
if [ -x "$kit_source/web/start.sh" ]; then
  "$kit_source/web/start.sh" "$kitdir" "$web_port"
fi
cat > "$kitdir/kit.env" <<ENV
ZAF_KIT_DB_PORT=$db_port
ZAF_KIT_FTP_PORT=$ftp_port
ZAF_KIT_WEB_PORT=$web_port
ENV
echo "Sharing server kit running in $kitdir (database port $db_port, FTP port $ftp_port, web port $web_port)"
