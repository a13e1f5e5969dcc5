#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Extra arguments go to the game (e.g. --data DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display; starting the game under xvfb-run (nothing will be visible)"
  exec xvfb-run -a -s "-screen 0 1080x1920x24" build/hybridlab "$@"
fi
exec build/hybridlab "$@"
