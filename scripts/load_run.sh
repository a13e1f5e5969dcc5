#!/usr/bin/env bash
# The collector under load: many simulated devices (scripts/load_devices.py) delivering to one
# collector on this machine, on a PostgreSQL of its own (a fresh cluster in a temporary folder,
# durable as a real one: fsync on). Prints the events stored per second, the answer times, and
# what the database holds against what was sent: events lost and events stored twice.
#
#   scripts/load_run.sh [--devices 1000] [--batches 10] [--events 100] [--processes 4] [--workers 16]
#
# Not part of the test command: it takes a minute or two and about eight cores (the collector's
# eight threads, PostgreSQL and the senders).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/hybridlab ] || { echo "load run: build first (scripts/build.sh)" >&2; exit 1; }
source scripts/pg_cluster.sh
dir=$(mktemp -d /tmp/hlload.XXXXXX)
collector_pid=
cleanup() {
  [ -n "$collector_pid" ] && kill "$collector_pid" 2>/dev/null && wait "$collector_pid" 2>/dev/null
  pg_cluster_stop "$dir"
  rm -rf "$dir"
}
trap cleanup EXIT
pg_cluster_start "$dir"
key=$(head -c 15 /dev/urandom | base32)
HYBRIDLAB_PARAM_EVENTS_API_KEY=$key build/hybridlab collect --listen 127.0.0.1:0 --db "$PG_URL" >"$dir/collector.log" 2>&1 &
collector_pid=$!
for _ in $(seq 100); do
  url=$(sed -n 's/^collector: listening on \(http:[^ ]*\)$/\1/p' "$dir/collector.log")
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { cat "$dir/collector.log" >&2; exit 1; }
echo "load run: collector at $url, database in $dir"

result=$(/usr/bin/python3 scripts/load_devices.py "$url" "$key" "$@")
sql() { psql "$PG_URL" -AtX -F ' ' -c "$1"; }
read -r rows distinct installs days < <(sql "SELECT count(*), count(DISTINCT (install_id, seq)), count(DISTINCT install_id), count(DISTINCT day) FROM events")
# A device's events are numbered 1..N without a gap when none was lost.
gaps=$(sql "SELECT count(*) FROM (SELECT install_id FROM events GROUP BY install_id HAVING max(seq) <> count(*)) g")
/usr/bin/python3 - "$result" "$rows" "$distinct" "$installs" "$days" "$gaps" <<'EOF'
import json, sys
r = json.loads(sys.argv[1])
rows, distinct, installs, days, gaps = map(int, sys.argv[2:])
print(f"load run: {r['devices']} devices, {r['events_sent']} events in {r['posts']} posts "
      f"({r['resent_batches']} batches sent twice, {r['retries']} retried, {r['refused']} refused) in {r['wall_seconds']} s")
print(f"  stored: {rows} events of {installs} installs over {days} day partitions, "
      f"{rows / r['wall_seconds']:.0f} events a second")
print(f"  answer time: p50 {r['p50_ms']} ms, p99 {r['p99_ms']} ms, longest {r['max_ms']} ms")
print(f"  lost: {r['events_sent'] - distinct}; stored twice: {rows - distinct}; installs with a gap: {gaps}")
sys.exit(0 if r['events_sent'] == distinct == rows and gaps == 0 and r['refused'] == 0 else 1)
EOF
