#!/usr/bin/env bash
# Sets up, builds and runs every test (the window's tests in a virtual display, the browser build's in
# headless chromium).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
# The browser build (compiled with Emscripten) and the packages of its test in chromium.
scripts/web.sh --build-only
(cd tests/browser && npm ci --no-audit --no-fund --loglevel=error)
jobs=$(nproc 2>/dev/null || echo 2)
export SDL_AUDIODRIVER=dummy
# The browser test first, so that its figures print before the closing summary of the whole run.
rm -f build-web/figures.txt
status=0
ctest --test-dir build --output-on-failure --timeout 300 -R '^BrowserTest$' || status=$?
if [ -f build-web/figures.txt ]; then
  echo "browser build figures:"
  sed 's/^/  /' build-web/figures.txt
fi
# One virtual display for the rest; the window's tests find it through DISPLAY.
xvfb-run -a -s "-screen 0 1080x1920x24" \
  ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300 -E '^BrowserTest$' || status=$?
exit "$status"
