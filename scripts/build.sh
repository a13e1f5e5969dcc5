#!/usr/bin/env bash
# Configures and builds hybridlab in build/ (Release, the engine and the game in batches of sources,
# Ninja, every core; through ccache when it is installed). With target names it builds only those
# (scripts/run.sh builds only the game).
#
#   scripts/build.sh                  the game, its tests and tools
#   scripts/build.sh hybridlab        only the game
#   HL_WERROR=1 scripts/build.sh      a warning in the project's own sources fails the build (CI)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${HL_JOBS:-$(nproc 2>/dev/null || echo 2)}"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
werror=OFF
[ "${HL_WERROR:-0}" = 1 ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DHYBRIDLAB_UNITY=ON -DHYBRIDLAB_WERROR="$werror" "${launcher[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j "$jobs" "${targets[@]}"
