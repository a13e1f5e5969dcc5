#!/usr/bin/env bash
# Runs the analytics collector on a PostgreSQL of its own until Ctrl-C:
#   scripts/collector.sh [--listen 127.0.0.1:PORT] [--data DIR]
# The cluster lives in DIR (default build/collector-pg), is made there the first time, started here
# and stopped when the collector ends; as root it runs as the unprivileged user nobody. The
# collector takes batches carrying the key in HYBRIDLAB_PARAM_EVENTS_API_KEY (required).
set -euo pipefail
cd "$(dirname "$0")/.."
listen=127.0.0.1:8787
data=build/collector-pg
while [ $# -gt 0 ]; do
  case "$1" in
    --listen) listen=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    *) echo "usage: scripts/collector.sh [--listen ADDR:PORT] [--data DIR]" >&2; exit 2 ;;
  esac
done
if [ -z "${HYBRIDLAB_PARAM_EVENTS_API_KEY:-}" ]; then
  echo "collector: set HYBRIDLAB_PARAM_EVENTS_API_KEY to the key the builds send" >&2
  exit 2
fi
[ -x build/hybridlab ] || { echo "collector: build first (scripts/build.sh)" >&2; exit 1; }
source scripts/pg_cluster.sh
data=$(realpath -m "$data")
pg_cluster_start "$data"
trap 'pg_cluster_stop "$data"' EXIT
echo "collector: database $PG_URL"
build/hybridlab collect --listen "$listen" --db "$PG_URL"
