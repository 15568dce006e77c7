#!/usr/bin/env bash
# Stops the kit's MariaDB instance cleanly; its data stays in KITDIR/database/data.
#
#   tools/server_kit/database/stop.sh KITDIR
set -uo pipefail
base="$1/database"
socket="$base/mariadb.sock"
[ -S "$socket" ] || exit 0
mariadb-admin --defaults-file="$base/admin.cnf" --socket="$socket" shutdown >/dev/null 2>&1 || {
  pid=$(cat "$base/mariadb.pid" 2>/dev/null) && kill "$pid" 2>/dev/null
}
for _ in $(seq 1 100); do
  [ -e "$base/mariadb.pid" ] || exit 0
  sleep 0.1
done
