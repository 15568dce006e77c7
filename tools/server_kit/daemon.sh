# Starting and stopping one of the kit's servers in the background; sourced by their
# start.sh and stop.sh scripts.

# port_answers PORT: whether something takes connections on 127.0.0.1:PORT.
port_answers() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# is_kit_server NAME KITDIR PID [PORT]: whether PID is the server NAME started from KITDIR
# (and, given PORT, started on that port). A pid file outlives its process, and the number
# may belong to another program since, so the process's own command line decides: each
# server names its folder KITDIR/NAME and its port there.
is_kit_server() {
  local name=$1 kit=$2 pid=$3 port=${4:-}
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 1
  local args
  args=$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null) || return 1
  grep -qxF -- "$kit/$name" <<<"$args" || return 1
  [ -z "$port" ] || grep -qxF -- "$port" <<<"$args"
}

# daemon_runs NAME KITDIR: whether the server NAME of KITDIR runs, on whatever port.
daemon_runs() {
  is_kit_server "$1" "$2" "$(cat "$2/$1.pid" 2>/dev/null)"
}

# start_daemon NAME KITDIR PORT COMMAND...: runs COMMAND with its process id in KITDIR/NAME.pid
# and its output in KITDIR/NAME.log, and returns once PORT answers on 127.0.0.1. A server
# already running from this KITDIR on PORT is left as it is; one running on another port is
# an error (the kit is stopped to change its ports).
start_daemon() {
  local name=$1 kit=$2 port=$3
  shift 3
  local pidfile="$kit/$name.pid"
  if daemon_runs "$name" "$kit"; then
    local pid
    pid=$(cat "$pidfile")
    if is_kit_server "$name" "$kit" "$pid" "$port" && port_answers "$port"; then
      echo "$name already runs (pid $pid)"
      return 0
    fi
    echo "$name runs (pid $pid), but not on 127.0.0.1:$port; stop the kit to change its ports" >&2
    return 1
  fi
  rm -f "$pidfile"
  nohup "$@" >>"$kit/$name.log" 2>&1 </dev/null &
  echo $! >"$pidfile"
  # Ready when the port answers; a server that died on start leaves its reason in the log.
  for _ in $(seq 1 100); do
    if ! kill -0 "$(cat "$pidfile")" 2>/dev/null; then
      rm -f "$pidfile"
      echo "$name did not start; see $kit/$name.log" >&2
      tail -n 5 "$kit/$name.log" >&2 || true
      return 1
    fi
    if port_answers "$port"; then
      echo "$name on 127.0.0.1:$port (pid $(cat "$pidfile"))"
      return 0
    fi
    sleep 0.1
  done
  echo "$name did not answer on port $port; see $kit/$name.log" >&2
  return 1
}

# stop_daemon NAME KITDIR: ends the server started from KITDIR, forcibly after 5 seconds. A
# pid file whose number now names another process only goes.
stop_daemon() {
  local pidfile="$2/$1.pid"
  [ -f "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile")
  if daemon_runs "$1" "$2"; then
    kill "$pid"
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
  fi
  rm -f "$pidfile"
}
