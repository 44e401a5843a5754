#!/usr/bin/env bash
# Starts and stops a PostgreSQL 15 server of its own for the tests.
#   pgserver.sh start DIR          initdb into a new folder under /tmp, listen on 127.0.0.1 on a free
#                                  port, create the role "kaderblatt" (no password), the role
#                                  "kbleser" (no password; a test grants it reading only), "kbschreiber"
#                                  (no password; a test grants it what a further official gets) and the role
#                                  "kbpasswort" (password "kb-test-passwort"); writes the URI of
#                                  the database "kaderblatt" to DIR/uri and prints it
#   pgserver.sh run DIR DB CMD...  runs CMD with KADERBLATT_DATENBANK naming the new, empty database
#                                  DB on that server (one per test program, so they may run at once)
#   pgserver.sh stop DIR           stops the server and removes its folder and DIR
# The server refuses to run as root: under root, it runs as the system user "kbtest" (made when
# missing), which owns the server's folder; that lies under /tmp, which every user can reach.
set -euo pipefail

action=${1:-}
dir=${2:-}
[ -n "$action" ] && [ -n "$dir" ] || { echo "Aufruf: pgserver.sh start|stop ORDNER" >&2; exit 2; }

bin=${KB_PG_BIN:-/usr/lib/postgresql/15/bin}
user=kbtest
role=kaderblatt
password_role=kbpasswort
password=kb-test-passwort

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$user" -- "$@"
  else
    "$@"
  fi
}

case "$action" in
  start)
    [ -x "$bin/initdb" ] || { echo "PostgreSQL 15 fehlt ($bin/initdb); Paket postgresql installieren" >&2; exit 1; }
    if [ "$(id -u)" -eq 0 ] && ! id "$user" >/dev/null 2>&1; then
      useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
    fi
    # A server left over from an interrupted run is stopped first.
    "$0" stop "$dir"
    mkdir -p "$dir"
    server=$(mktemp -d /tmp/kb-pg.XXXXXX)
    echo "$server" >"$dir/server"
    [ "$(id -u)" -eq 0 ] && chown "$user" "$server"
    # A free port: one the kernel hands out for a moment; the server takes it right after.
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    as_owner "$bin/initdb" -D "$server/data" -U postgres --auth=trust --encoding=UTF8 --locale=C.UTF-8 \
      -N >"$server/initdb.log" 2>&1 || { cat "$server/initdb.log" >&2; exit 1; }
    # A second role must give a password (from libpq's sources: PGPASSWORD, the password file).
    sed -i "1i host all $password_role 127.0.0.1/32 scram-sha-256" "$server/data/pg_hba.conf"
    # Only this machine, no socket file outside the folder; fsync off: the data live as long as the
    # tests.
    as_owner "$bin/pg_ctl" -D "$server/data" -l "$server/server.log" -w -t 30 \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $server -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
      start >/dev/null || { cat "$server/server.log" >&2; exit 1; }
    as_owner "$bin/psql" -h 127.0.0.1 -p "$port" -U postgres -d postgres -v ON_ERROR_STOP=1 -q \
      -c "CREATE ROLE $role LOGIN CREATEDB" -c "CREATE DATABASE $role OWNER $role" \
      -c "CREATE ROLE $password_role LOGIN PASSWORD '$password'" -c "CREATE ROLE kbleser LOGIN" \
      -c "CREATE ROLE kbschreiber LOGIN" >/dev/null
    uri="postgresql://$role@127.0.0.1:$port/$role"
    echo "$uri" >"$dir/uri"
    echo "$uri"
    ;;
  run)
    db=${3:-}
    shift 3 || true
    [ -n "$db" ] && [ $# -gt 0 ] || { echo "Aufruf: pgserver.sh run ORDNER DATENBANK BEFEHL..." >&2; exit 2; }
    [ -f "$dir/uri" ] || { echo "Kein Testserver in $dir (pgserver.sh start fehlt)" >&2; exit 1; }
    uri=$(cat "$dir/uri")
    PGOPTIONS="-c client_min_messages=warning" "$bin/psql" "$uri" -v ON_ERROR_STOP=1 -q -c "DROP DATABASE IF EXISTS $db" -c "CREATE DATABASE $db" >/dev/null
    KADERBLATT_DATENBANK="${uri%/*}/$db" exec "$@"
    ;;
  stop)
    server=$(cat "$dir/server" 2>/dev/null || true)
    if [ -n "$server" ] && [ -f "$server/data/postmaster.pid" ]; then
      as_owner "$bin/pg_ctl" -D "$server/data" -m fast -w stop >/dev/null || true
    fi
    [ -n "$server" ] && rm -rf "$server"
    rm -rf "$dir"
    ;;
  *)
    echo "Aufruf: pgserver.sh start|stop ORDNER" >&2
    exit 2
    ;;
esac
