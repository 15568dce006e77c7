#!/usr/bin/env bash
# Starts the kit's private MariaDB instance in KITDIR/database on 127.0.0.1:PORT, creating
# the data directory, the shared tables and the shared account the first time.
#
#   tools/server_kit/database/start.sh KITDIR PORT
#
# The administrator (root) logs on only through the socket, with the random password kept
# in KITDIR/database/admin.cnf; that folder, with the socket, the data and the logs in it,
# is its owner's alone. The divers' shared account is the only one the network reaches.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
kitdir=$1 port=$2
base="$kitdir/database"
data="$base/data"
socket="$base/mariadb.sock"
admin="$base/admin.cnf"
me=$(id -un)
umask 077
mkdir -p "$base"
chmod 700 "$base"

if [ ! -s "$admin" ]; then
  # 192 random bits as hex: nothing in it needs quoting in SQL or in the option file.
  printf '[client]\nuser=root\npassword=%s\n' "$(od -An -tx1 -N24 /dev/urandom | tr -d ' \n')" >"$admin.new"
  mv "$admin.new" "$admin"
fi
chmod 600 "$admin"
password=$(sed -n 's/^password=//p' "$admin")

ping() { mariadb-admin --defaults-file="$admin" --socket="$socket" ping >/dev/null 2>&1; }
as_admin() { "$1" --defaults-file="$admin" --socket="$socket" "${@:2}"; }
# Leaves root with the kit's password on the socket's "localhost" only, and no account
# without a name.
secure_sql() {
  cat <<SQL
DELETE FROM mysql.global_priv WHERE (User='root' AND Host<>'localhost') OR User='';
FLUSH PRIVILEGES;
ALTER USER 'root'@'localhost' IDENTIFIED BY '$password';
SQL
}

if ping; then
  # Started before: by an older kit, whose root had no password, it is secured now.
  if ! as_admin mariadb -e 'DO 1' >/dev/null 2>&1; then
    secure_sql | mariadb --no-defaults --socket="$socket" -uroot || {
      echo "The kit's database runs, but its administrator's password in $admin does not fit" >&2
      exit 1
    }
  fi
  running=$(as_admin mariadb -N -e 'SELECT @@port')
  if [ "$running" != "$port" ]; then
    echo "The kit's database runs on port $running, not $port; stop the kit to change its ports" >&2
    exit 1
  fi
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

# The accounts are secured by the server itself before it takes its first connection, so a
# new kit's root is never reachable without the password, not even for a moment.
secure_sql >"$base/secure.sql"
# setsid: the server outlives the shell (and the test run) that started it.
setsid mariadbd --defaults-file="$base/my.cnf" --init-file="$base/secure.sql" </dev/null >/dev/null 2>&1 &
for _ in $(seq 1 150); do
  ping && break
  sleep 0.2
done
ready=0
ping && as_admin mariadb -e 'DO 1' >/dev/null 2>&1 && ready=1
rm -f "$base/secure.sql"
if [ $ready = 0 ]; then
  echo "The kit's database did not start; see $base/mariadb.err" >&2
  exit 1
fi

if [ $fresh = 1 ] || [ ! -d "$data/zaf" ]; then
  as_admin mariadb <"$here/schema.sql"
  as_admin mariadb <"$here/sample_data.sql"
fi
