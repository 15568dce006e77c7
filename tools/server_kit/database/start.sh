#!/usr/bin/env bash
# Starts the kit's private MariaDB instance in KITDIR/database on 127.0.0.1:PORT, creating
# the data directory, the shared tables and the shared account the first time.
#
#   tools/server_kit/database/start.sh KITDIR PORT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
kitdir=$1 port=$2
base="$kitdir/database"
data="$base/data"
socket="$base/mariadb.sock"
me=$(id -un)
mkdir -p "$base"

ping() { mariadb-admin --no-defaults --socket="$socket" -uroot ping >/dev/null 2>&1; }

if ping; then
  exit 0
fi

cat > "$base/my.cnf" <<CNF
[mariadbd]
datadir=$data
socket=$socket
port=$port
bind-address=127.0.0.1
pid-file=$base/mariadb.pid
log-error=$base/mariadb.err
user=$me
skip-name-resolve
skip-log-bin
performance_schema=OFF
# Values arrive as quoted text: an empty number is stored as 0 and a decimal comma cuts the
# fraction off, as the program expects, instead of refusing the row.
sql_mode=NO_ENGINE_SUBSTITUTION
character-set-server=utf8mb4
collation-server=utf8mb4_general_ci
innodb_buffer_pool_size=64M
innodb_log_file_size=32M
max_connections=200
CNF

fresh=0
if [ ! -d "$data/mysql" ]; then
  fresh=1
  mariadb-install-db --no-defaults --datadir="$data" --user="$me" \
    --auth-root-authentication-method=normal --skip-test-db >"$base/install.log" 2>&1
fi

# setsid: the server outlives the shell (and the test run) that started it.
setsid mariadbd --defaults-file="$base/my.cnf" </dev/null >/dev/null 2>&1 &
for _ in $(seq 1 150); do
  ping && break
  sleep 0.2
done
if ! ping; then
  echo "The kit's database did not start; see $base/mariadb.err" >&2
  exit 1
fi

if [ $fresh = 1 ] || [ ! -d "$data/zaf" ]; then
  mariadb --no-defaults --socket="$socket" -uroot <"$here/schema.sql"
fi
