#!/usr/bin/env bash
# Runs a command beside a PostgreSQL of its own: a fresh cluster in a temporary folder, started
# before and stopped after, its address in HL_TEST_PG_URL.
set -euo pipefail
source "$(dirname "$0")/../../scripts/pg_cluster.sh"
dir=$(mktemp -d /tmp/hlpg.XXXXXX)
cleanup() { pg_cluster_stop "$dir"; rm -rf "$dir"; }
trap cleanup EXIT
# A test cluster need not survive a power cut.
PG_FSYNC=off pg_cluster_start "$dir"
HL_TEST_PG_URL=$PG_URL "$@"
