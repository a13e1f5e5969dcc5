#!/usr/bin/env bash
# Sets up, builds the game alone (not its tests or benchmarks) and starts it in a window. Extra
# arguments go to the game (e.g. --data DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh hybridlab
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display; starting the game under xvfb-run (nothing will be visible)"
  exec xvfb-run -a -s "-screen 0 1080x1920x24" build/hybridlab "$@"
fi
exec build/hybridlab "$@"
