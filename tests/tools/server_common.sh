# What the private test servers' scripts share (sourced by them): starting
# the server in its own session and waiting until it answers, stopping it,
# the watcher that stops it once no test process uses it, and the info file
# the test processes read. The sourcing script sets $dir (the server's
# folder) and $server_files (what goes with the server when it stops).

stop_server() {
  if [ -f "$dir/server.pid" ]; then
    local pid
    pid=$(cat "$dir/server.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/server.pid"
  fi
  rm -f "$dir/info"
  # The data may sit in memory: it goes with the server.
  local f
  for f in $server_files; do rm -rf "${dir:?}/$f"; done
}

# start_server <tries> <pause> <probe command...> -- <server command...>
# Runs the server in a session of its own and waits until the probe
# succeeds; fails when the server ends first or the tries run out.
start_server() {
  local tries=$1 pause=$2
  shift 2
  local probe=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do probe+=("$1"); shift; done
  shift
  setsid "$@" </dev/null >"$dir/server.out" 2>&1 &
  echo $! >"$dir/server.pid"
  for _ in $(seq 1 "$tries"); do
    if "${probe[@]}" >/dev/null 2>&1; then return 0; fi
    kill -0 "$(cat "$dir/server.pid")" 2>/dev/null || return 1
    sleep "$pause"
  done
  return 1
}

# Stops the server once no registered user process is alive for a while
# (also after a crashed test), under the lock the users take to join. A
# user registers itself as a file named after its pid in $dir/users.
watch_users() {
  local idle_limit=${GS_SERVER_IDLE_SECONDS:-5}
  (
    set +e
    idle=0
    while sleep 1; do
      [ -f "$dir/server.pid" ] && kill -0 "$(cat "$dir/server.pid")" 2>/dev/null || { rm -f "$dir/info"; exit 0; }
      alive=0
      for f in "$dir"/users/*; do
        [ -e "$f" ] || continue
        if kill -0 "${f##*/}" 2>/dev/null; then alive=1; else rm -f "$f"; fi
      done
      if [ $alive -eq 1 ]; then idle=0; else idle=$((idle + 1)); fi
      if [ $idle -ge "$idle_limit" ]; then
        exec 9>>"$dir/.lock"
        flock 9
        left=0
        for f in "$dir"/users/*; do [ -e "$f" ] && kill -0 "${f##*/}" 2>/dev/null && left=1; done
        if [ $left -eq 0 ]; then stop_server; exit 0; fi
        flock -u 9
        exec 9>&-
        idle=0
      fi
    done
  ) </dev/null >/dev/null 2>&1 &
  disown
}

# write_info <port> <user> <password> <database> <socket>: the info file,
# readable by the owner only, and the same lines on standard output.
write_info() {
  {
    echo "host=127.0.0.1"
    echo "port=$1"
    echo "user=$2"
    echo "password=$3"
    echo "database=$4"
    echo "socket=$5"
  } >"$dir/info.new"
  chmod 600 "$dir/info.new"
  mv "$dir/info.new" "$dir/info"
  cat "$dir/info"
}

# Whether something listens on the loopback port.
port_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
