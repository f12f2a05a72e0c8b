#!/bin/bash
# A private Firebird 3 server for the tests: its own root folder with its own
# configuration, security database and lock files, loopback only, the port
# it is given, run as the current user. It stops with "stop" or when no
# test process has used it for a few seconds: a user registers itself as a
# file named after its pid in <folder>/users.
#   firebird_server.sh start <folder> <port>
#   firebird_server.sh stop <folder>
# "start" prints host=, port=, user=, password=, database= and socket= lines
# (database: the path of an empty database the user may use; socket empty).
set -euo pipefail

cmd=${1:?start or stop}
dir=${2:?folder}

stop_server() {
  if [ -f "$dir/server.pid" ]; then
    pid=$(cat "$dir/server.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/server.pid"
  fi
  rm -f "$dir/info"
  # The databases may sit in memory: they go with the server.
  rm -rf "$dir/db" "$dir/security3.fdb" "$dir/lock" "$dir/tmp"
}

if [ "$cmd" = stop ]; then
  stop_server
  exit 0
fi

port=${3:?port}
server=/usr/sbin/firebird
isql=$(command -v isql-fb || true)
home=""
for h in /usr/lib/x86_64-linux-gnu/firebird/3.0 /usr/lib/*/firebird/3.0; do
  if [ -f "$h/firebird.msg" ]; then home=$h; break; fi
done
[ -x "$server" ] || { echo "$server is not installed (package firebird3.0-server)" >&2; exit 2; }
[ -n "$isql" ] || { echo "isql-fb is not installed (package firebird3.0-utils)" >&2; exit 2; }
[ -n "$home" ] || { echo "the Firebird 3 files are missing (package firebird3.0-common)" >&2; exit 2; }

stop_server
mkdir -p "$dir/lock" "$dir/tmp" "$dir/db" "$dir/users"
for f in firebird.msg intl plugins lib UDF plugins.conf; do
  [ -e "$home/$f" ] && ln -sfn "$home/$f" "$dir/$f"
done
: >"$dir/databases.conf"
cat >"$dir/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
AuthServer = Srp
AuthClient = Srp
UserManager = Srp
ServerMode = Super
CONF
export FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/tmp"

admin=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
# The security database is made through the embedded engine, before the
# server runs.
if ! "$isql" -q -user SYSDBA >"$dir/install.log" 2>&1 <<SQL
CREATE DATABASE '$dir/security3.fdb';
CREATE USER SYSDBA PASSWORD '$admin' USING PLUGIN Srp;
CREATE USER GSTEST PASSWORD '$password' USING PLUGIN Srp;
GRANT CREATE DATABASE TO USER GSTEST;
COMMIT;
SQL
then
  echo "the security database could not be made:" >&2; tail -5 "$dir/install.log" >&2; exit 1
fi

setsid "$server" </dev/null >"$dir/server.out" 2>&1 &
echo $! >"$dir/server.pid"

up=0
for _ in $(seq 1 200); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then up=1; break; fi
  kill -0 "$(cat "$dir/server.pid")" 2>/dev/null || break
  sleep 0.05
done
if [ $up -ne 1 ]; then
  echo "the Firebird server did not start:" >&2; tail -5 "$dir/server.out" >&2 || true; stop_server; exit 1
fi

db="$dir/db/gstest.fdb"
if ! "$isql" -q >>"$dir/install.log" 2>&1 <<SQL
CREATE DATABASE '127.0.0.1/$port:$db' USER 'GSTEST' PASSWORD '$password' DEFAULT CHARACTER SET UTF8;
COMMIT;
SQL
then
  echo "the test database could not be made:" >&2; tail -5 "$dir/install.log" >&2; stop_server; exit 1
fi

# Stops the server once no registered user process is alive for a while
# (also after a crashed test), under the lock the users take to join.
idle_limit=${GS_SERVER_IDLE_SECONDS:-5}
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

{
  echo "host=127.0.0.1"
  echo "port=$port"
  echo "user=GSTEST"
  echo "password=$password"
  echo "database=$db"
  echo "socket="
} >"$dir/info.new"
chmod 600 "$dir/info.new"
mv "$dir/info.new" "$dir/info"
cat "$dir/info"
