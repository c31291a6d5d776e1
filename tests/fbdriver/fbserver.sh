#!/usr/bin/env bash
# fbserver.sh start|stop STATE_DIR
#
# Runs Debian's Firebird server in the background for the server-mode tests, with a
# configuration of its own: a copy of the system's security database (so the tests' user
# QRTZOLV8 is made there and nowhere else) and port 3050, or the first free port above it
# when 3050 is taken. STATE_DIR receives:
#   port   the port listened on (the test connects to localhost/<port>:<path>)
#   pid    the server's process id (stop ends that process only)
#   skip   instead of the above, why no server could be started (the test then skips)
set -u
action=${1:?start or stop}
state=${2:?state folder}

skip() {
  echo "$*" > "$state/skip"
  echo "fbserver: not started: $*"
  exit 0
}

listening() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

stop() {
  [ -f "$state/pid" ] || return 0
  local pid
  pid=$(cat "$state/pid")
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null
  fi
  rm -f "$state/pid"
}

case "$action" in
stop)
  stop
  rm -rf "$state"
  exit 0
  ;;
start) ;;
*) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac

stop
rm -rf "$state"
mkdir -p "$state/root" || exit 1

server=""
for candidate in /usr/sbin/firebird /usr/lib/*/firebird/3.0/bin/firebird; do
  [ -x "$candidate" ] && { server=$candidate; break; }
done
[ -n "$server" ] || skip "no Firebird server binary (/usr/sbin/firebird); install firebird3.0-server"

fbroot=""
for candidate in /usr/lib/*/firebird/3.0; do
  [ -d "$candidate/plugins" ] && { fbroot=$candidate; break; }
done
[ -n "$fbroot" ] || skip "no Firebird 3 root folder with plugins under /usr/lib"

security=/var/lib/firebird/3.0/system/security3.fdb
[ -r "$security" ] || skip "cannot read the security database $security (run as root)"
password_file=/etc/firebird/3.0/SYSDBA.password
[ -r "$password_file" ] || skip "cannot read SYSDBA's password in $password_file (run as root)"
password=$(sed -n 's/^ISC_PASSWORD=//p' "$password_file" | tr -d "\"'")
[ -n "$password" ] || skip "no ISC_PASSWORD in $password_file"
isql=$(command -v isql-fb || true)
[ -n "$isql" ] || skip "no isql-fb to create the user QRTZOLV8; install firebird3.0-utils"

root=$state/root
for item in firebird.msg plugins UDF lib; do
  [ -e "$fbroot/$item" ] && ln -s "$fbroot/$item" "$root/$item"
done
# The character sets' module must lie under this root itself: reached through a link, the
# server loads it but defines none of its sets (WIN1252 among them).
cp -rL "$fbroot/intl" "$root/intl" || skip "cannot copy $fbroot/intl"
cp "$fbroot/plugins.conf" "$root/plugins.conf" 2>/dev/null || true
cp "$security" "$root/security3.fdb" || skip "cannot copy $security"
cat > "$root/databases.conf" <<CONF
security.db = $root/security3.fdb
{
	RemoteAccess = false
}
CONF

# Port 3050, or the next free one. Runs that start at the same time take turns here, so that
# each server gets a port of its own.
exec 9> "${TMPDIR:-/tmp}/qv-fbserver.lock"
command -v flock > /dev/null && flock -w 60 9
port=3049
started=""
for attempt in 1 2 3 4 5; do
  port=$((port + 1))
  while listening "$port"; do
    port=$((port + 1))
    [ "$port" -le 3150 ] || skip "no free port between 3050 and 3150"
  done
  cat > "$root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
CONF
  # A lock folder of its own: a server that a test freezes or kills must not hold the shared
  # memory of /tmp/firebird that every embedded engine on the machine waits on. The files it
  # serves are let go by the embedded connections before it opens them.
  mkdir -p "$state/lock"
  FIREBIRD=$root FIREBIRD_LOCK="$state/lock" setsid "$server" -e "$root" > "$state/server.log" 2>&1 < /dev/null 9>&- &
  echo $! > "$state/pid"
  for _ in $(seq 100); do
    listening "$port" && break
    kill -0 "$(cat "$state/pid")" 2>/dev/null || break
    sleep 0.1
  done
  if listening "$port" && kill -0 "$(cat "$state/pid")" 2>/dev/null; then
    started=yes
    break
  fi
  stop
done
exec 9>&-
if [ -z "$started" ]; then
  skip "the Firebird server did not start (last port $port): $(tail -c 400 "$state/server.log" 2>/dev/null)"
fi

address=localhost
[ "$port" = 3050 ] || address="localhost/$port"
if ! ISC_USER=SYSDBA ISC_PASSWORD="$password" FIREBIRD=$fbroot "$isql" -q > "$state/isql.log" 2>&1 <<SQL
CREATE DATABASE '$address:$state/users.fdb';
CREATE OR ALTER USER QRTZOLV8 PASSWORD 'wepo';
COMMIT;
DROP DATABASE;
SQL
then
  echo "fbserver: cannot create the user QRTZOLV8:" >&2
  cat "$state/isql.log" >&2
  stop
  exit 1
fi
echo "$port" > "$state/port"
echo "fbserver: Firebird server $(cat "$state/pid") on port $port"
