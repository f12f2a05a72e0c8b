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

server_files="data"
# shellcheck source=server_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/server_common.sh"

if [ "$cmd" = stop ]; then
  stop_server
  exit 0
fi

port=${3:?port}
for tool in mariadb-install-db mariadbd mariadb mariadb-admin; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (package mariadb-server)" >&2; exit 2; }
done

stop_server
mkdir -p "$dir/users" "$dir/tmp"
user_opt=()
# The server refuses to run as root unless told to.
if [ "$(id -u)" -eq 0 ]; then user_opt=(--user=root); fi
sock="$dir/mysqld.sock"
# A socket path has a length limit.
if [ ${#sock} -gt 100 ]; then sock="/tmp/gs-mariadb-$port.sock"; fi
# Each server keeps its temporary tables in its own folder: a server that
# starts removes every "#sql" file it finds in its temporary folder, which
# in a shared /tmp are the tables of the servers already running.
opts=(--no-defaults "${user_opt[@]}" --datadir="$dir/data" --tmpdir="$dir/tmp" --socket="$sock" --port="$port"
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

if ! start_server 300 0.1 mariadb-admin --no-defaults --socket="$sock" -uroot ping -- mariadbd "${opts[@]}"; then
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

watch_users
write_info "$port" gstest "$password" gstest "$sock"
