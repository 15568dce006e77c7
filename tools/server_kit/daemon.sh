# Starting and stopping one of the kit's servers in the background; sourced by their
# start.sh and stop.sh scripts.

# start_daemon NAME KITDIR PORT COMMAND...: runs COMMAND with its process id in KITDIR/NAME.pid
# and its output in KITDIR/NAME.log, and returns once PORT answers on 127.0.0.1. A server
# already running from this KITDIR is left as it is.
start_daemon() {
  local name=$1 kit=$2 port=$3
  shift 3
  local pidfile="$kit/$name.pid"
  if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
    echo "$name already runs (pid $(cat "$pidfile"))"
    return 0
  fi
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
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$name on 127.0.0.1:$port (pid $(cat "$pidfile"))"
      return 0
    fi
    sleep 0.1
  done
  echo "$name did not answer on port $port; see $kit/$name.log" >&2
  return 1
}

# stop_daemon NAME KITDIR: ends the server started from KITDIR, forcibly after 5 seconds.
stop_daemon() {
  local pidfile="$2/$1.pid"
  [ -f "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile")
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
  fi
  rm -f "$pidfile"
}
