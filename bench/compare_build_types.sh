#!/usr/bin/env bash
# Builds the benchmarks with each build type the game could ship with, -O2 -g (RelWithDebInfo) and
# -O3 (Release), in build-bench-<type>/, then runs every program of the two builds in turn on one core
# and prints their medians side by side (nanoseconds a repetition, lower is faster).
#
#   bench/compare_build_types.sh [BENCH ...]   e.g. bench/compare_build_types.sh bench_tap bench_boosts
#
# REPS (default 5) repetitions per program, CORE (default 0) the core both builds run on.
set -euo pipefail
cd "$(dirname "$0")/.."
types=(RelWithDebInfo Release)
benches=("$@")
[ ${#benches[@]} -gt 0 ] || benches=(bench_frame bench_economy bench_evolution bench_boosts bench_rooms bench_tap bench_store bench_field_table)
reps="${REPS:-5}" core="${CORE:-0}"
jobs="${HL_JOBS:-$(nproc 2>/dev/null || echo 2)}"
for type in "${types[@]}"; do
  cmake -S . -B "build-bench-$type" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "build-bench-$type" -j "$jobs" --target "${benches[@]}"
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for b in "${benches[@]}"; do
  for type in "${types[@]}"; do
    taskset -c "$core" "build-bench-$type/bench/$b" --benchmark_repetitions="$reps" \
      --benchmark_report_aggregates_only=true --benchmark_out="$out/$type-$b.json" --benchmark_out_format=json >/dev/null 2>&1 ||
      echo "compare: $b ($type) failed" >&2
  done
done
python3 - "$out" "${types[@]}" <<'PY'
import glob, json, os, sys
out, types = sys.argv[1], sys.argv[2:]
scale = {'ns': 1, 'us': 1e3, 'ms': 1e6, 's': 1e9}
times = {}
for path in sorted(glob.glob(os.path.join(out, '*.json'))):
    kind = os.path.basename(path).split('-')[0]
    for b in json.load(open(path))['benchmarks']:
        if b.get('aggregate_name') == 'median':
            times.setdefault(b['run_name'], {})[kind] = b['real_time'] * scale[b['time_unit']]
width = max(len(n) for n in times)
print(f"{'benchmark (median)':<{width}}  " + "  ".join(f"{t:>15}" for t in types) + "  ratio")
for name, by in times.items():
    cells = [by.get(t) for t in types]
    ratio = f"{cells[1] / cells[0]:.3f}" if None not in cells and cells[0] else "-"
    print(f"{name:<{width}}  " + "  ".join(f"{c:>13.0f}ns" if c is not None else f"{'-':>15}" for c in cells) + f"  {ratio}")
PY
