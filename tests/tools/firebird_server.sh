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

server_files="db security3.fdb lock tmp"
# shellcheck source=server_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/server_common.sh"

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

if ! start_server 200 0.05 port_answers "$port" -- "$server"; then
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

watch_users
write_info "$port" GSTEST "$password" "$db" ""
