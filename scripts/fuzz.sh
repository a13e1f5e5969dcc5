#!/usr/bin/env bash
# Fuzzes one target, or all of them one after another, for a given time each, with clang's
# libFuzzer (address and undefined-behaviour checks on) in build-fuzz/.
#   scripts/fuzz.sh [TARGET|all] [SECONDS] [JOBS]
# Targets: host_command host_value content save_import store_rows. New inputs go to build-fuzz/corpus/TARGET,
# crashes to build-fuzz/findings/TARGET; the seeds in fuzz/corpus/TARGET are read, never written.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-all}
seconds=${2:-600}
jobs=${3:-1}
scripts/setup.sh fuzz
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DHYBRIDLAB_FUZZ=ON >/dev/null
targets=(host_command host_value content save_import store_rows)
# Inputs up to 256 KiB: long enough for a value or a file nested far beyond what the readers accept.
max_len=${HYBRIDLAB_FUZZ_MAX_LEN:-262144}
[ "$target" = all ] || targets=("$target")
cmake --build build-fuzz -j "${HL_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target "${targets[@]/#/fuzz_}"
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
  echo "fuzz: $t for ${seconds}s with $jobs jobs"
  (cd "build-fuzz/findings/$t" &&
    ASAN_OPTIONS=detect_leaks=0 "../../fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len="$max_len" \
      -jobs="$jobs" -workers="$jobs" -print_final_stats=1 \
      "../../corpus/$t" "../../../fuzz/corpus/$t")
done
