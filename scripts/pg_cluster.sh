# PostgreSQL from Debian in a folder of its own, for the collector and its tests. Sourced, not run:
#   pg_cluster_start DIR   makes the cluster in DIR/data the first time, starts it with its socket in
#                          DIR (no TCP at all) and sets PG_URL; run as an unprivileged user when root
#   pg_cluster_stop DIR    stops it
PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}

pg_cluster_user() {
  if [ "$(id -u)" -eq 0 ]; then echo nobody; else id -un; fi
}

pg_cluster_as() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

pg_cluster_start() {
  local dir=$1
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown nobody "$dir"
  chmod 700 "$dir"
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    # Only the socket in the private folder reaches it, so its own user needs no password.
    pg_cluster_as "$PG_BIN/initdb" -D "$dir/data" -U "$(pg_cluster_user)" --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; return 1; }
  fi
  # The port only names the socket file; a random one keeps clusters of parallel runs apart.
  local port=$(( (RANDOM % 20000) + 40000 ))
  pg_cluster_as "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -p $port -c fsync=${PG_FSYNC:-on} -c max_connections=200" \
    start >/dev/null || { cat "$dir/server.log" >&2; return 1; }
  PG_URL="host=$dir port=$port dbname=postgres user=$(pg_cluster_user)"
  export PG_URL
}

pg_cluster_stop() {
  local dir=$1
  pg_cluster_as "$PG_BIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
}
