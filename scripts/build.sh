#!/usr/bin/env bash
# Configures and builds hybridlab in build/ (Release, Ninja, every core; through ccache when it is
# installed). With target names it builds only those (scripts/run.sh builds only the game).
#
#   scripts/build.sh                  the game, its tests and tools
#   scripts/build.sh hybridlab        only the game
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${HL_JOBS:-$(nproc 2>/dev/null || echo 2)}"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j "$jobs" "${targets[@]}"
