#!/usr/bin/env bash
# Lighthouse's mobile performance audit of a browser build, served on a free port of 127.0.0.1 and
# loaded in Debian's chromium, headless; several runs, one line each: the score and the figures it
# is made of. Not part of the tests (the figures vary with the machine): a measurement.
#
#   scripts/lighthouse.sh [--runs N] [--applied] [BUILD_DIR...]     (default: 3 runs of build-web/)
#
# Lighthouse simulates a slower phone from what this machine measured; --applied slows chromium's
# processor and network down for real instead (its "devtools" throttling).
#
# npm's lighthouse package is installed on first use into $HL_LIGHTHOUSE_DIR (default
# ~/.cache/hybridlab-lighthouse). Several build folders are audited in turn, run by run, so that
# their figures come from one run of the machine.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3 dirs=() throttling=simulate
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --applied) throttling=devtools; shift ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) dirs+=("$1"); shift ;;
  esac
done
[ ${#dirs[@]} -gt 0 ] || dirs=(build-web)

tool="${HL_LIGHTHOUSE_DIR:-$HOME/.cache/hybridlab-lighthouse}"
if [ ! -x "$tool/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$tool"
  npm install --prefix "$tool" --no-audit --no-fund lighthouse@12 >/dev/null
fi
chrome="${CHROMIUM:-$(command -v chromium || true)}"
[ -n "$chrome" ] || { echo "lighthouse: no chromium on PATH (scripts/setup.sh installs it)" >&2; exit 1; }

flags="--headless=new --disable-gpu --disable-quic --no-first-run --disable-background-networking"
flags+=" --disable-component-update --disable-sync"
[ "$(id -u)" -ne 0 ] || flags+=" --no-sandbox"  # chromium will not start as root otherwise

work=$(mktemp -d)
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

urls=()
for i in "${!dirs[@]}"; do
  python3 scripts/web_serve.py --root "${dirs[$i]}" --bind 127.0.0.1 --port 0 > "$work/server-$i.log" &
  servers+=($!)
  for _ in $(seq 100); do
    url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$work/server-$i.log" || true)
    [ -z "$url" ] || break
    sleep 0.1
  done
  [ -n "$url" ] || { echo "lighthouse: the server for ${dirs[$i]} did not start" >&2; exit 1; }
  urls+=("$url")
done

for run in $(seq "$runs"); do
  for i in "${!dirs[@]}"; do
    report="$work/report-$i-$run.json"
    "$tool/node_modules/.bin/lighthouse" "${urls[$i]}" --only-categories=performance --form-factor=mobile --throttling-method="$throttling" \
      --output=json --output-path="$report" --quiet --chrome-flags="$flags --user-data-dir=$work/profile-$i-$run" \
      >/dev/null 2>"$work/lighthouse.log" || { cat "$work/lighthouse.log" >&2; exit 1; }
    node -e '
      const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
      const a = r.audits, ms = (k) => Math.round(a[k].numericValue);
      const long = (a["long-tasks"]?.details?.items || []).filter((t) => t.duration > 50).length;
      console.log(`${process.argv[2].padEnd(28)} run ${process.argv[3]}: performance ${Math.round(r.categories.performance.score * 100)}` +
        `  FCP ${ms("first-contentful-paint")} ms  LCP ${ms("largest-contentful-paint")} ms` +
        `  TBT ${ms("total-blocking-time")} ms  SI ${ms("speed-index")} ms  CLS ${a["cumulative-layout-shift"].numericValue.toFixed(3)}` +
        `  tasks over 50 ms ${long}`);
    ' "$report" "${dirs[$i]}" "$run"
  done
done
