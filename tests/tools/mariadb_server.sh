#!/bin/bash
# A private MariaDB server for the tests: its own data folder, loopback only,
# the port it is given, run as the current user. It stops with "stop" or when
# no test process has used it for a few seconds: a user registers itself as
# a file named after its pid in <folder>/users.
#   mariadb_server.sh start <folder> <port>
#   mariadb_server.sh stop <folder>
# "start" prints host=, port=, user=, password=, database= and socket= lines.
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
  # The data may sit in memory: it goes with the server.
  rm -rf "$dir/data"
}

if [ "$cmd" = stop ]; then
  stop_server
  exit 0
fi

port=${3:?port}
for tool in mariadb-install-db mariadbd mariadb mariadb-admin; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (package mariadb-server)" >&2; exit 2; }
done

stop_server
mkdir -p "$dir/users"
user_opt=()
# The server refuses to run as root unless told to.
if [ "$(id -u)" -eq 0 ]; then user_opt=(--user=root); fi
sock="$dir/mysqld.sock"
# A socket path has a length limit.
if [ ${#sock} -gt 100 ]; then sock="/tmp/gs-mariadb-$port.sock"; fi
opts=(--no-defaults "${user_opt[@]}" --datadir="$dir/data" --socket="$sock" --port="$port"
      --bind-address=127.0.0.1 --skip-name-resolve --skip-log-bin
      --character-set-server=utf8mb4 --collation-server=utf8mb4_bin
      --innodb-buffer-pool-size=64M --innodb-log-file-size=16M --max-connections=64
      --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --sync-binlog=0 --innodb-flush-method=nosync
      --performance-schema=OFF
      --pid-file="$dir/mysqld.pid" --log-error="$dir/error.log")

if ! mariadb-install-db "${opts[@]}" --auth-root-authentication-method=normal --skip-test-db \
      >"$dir/install.log" 2>&1; then
  echo "mariadb-install-db failed:" >&2; tail -5 "$dir/install.log" >&2; exit 1
fi

setsid mariadbd "${opts[@]}" </dev/null >"$dir/server.out" 2>&1 &
echo $! >"$dir/server.pid"

up=0
for _ in $(seq 1 300); do
  if mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1; then up=1; break; fi
  kill -0 "$(cat "$dir/server.pid")" 2>/dev/null || break
  sleep 0.1
done
if [ $up -ne 1 ]; then
  echo "mariadbd did not start:" >&2; tail -5 "$dir/error.log" >&2 || true; stop_server; exit 1
fi

password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
mariadb --no-defaults --socket="$sock" -uroot <<SQL
CREATE USER 'gstest'@'127.0.0.1' IDENTIFIED BY '$password';
CREATE USER 'gstest'@'localhost' IDENTIFIED BY '$password';
CREATE DATABASE gstest CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;
GRANT ALL ON *.* TO 'gstest'@'127.0.0.1';
GRANT ALL ON *.* TO 'gstest'@'localhost';
SQL

# Stops the server when the owner ends without asking (a crashed test).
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
  echo "user=gstest"
  echo "password=$password"
  echo "database=gstest"
  echo "socket=$sock"
} >"$dir/info.new"
chmod 600 "$dir/info.new"
mv "$dir/info.new" "$dir/info"
cat "$dir/info"
