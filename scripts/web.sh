#!/usr/bin/env bash
# Builds the browser version into build-web/ (page, script, wasm, packaged content, fonts, icons, the
# service worker) and serves it on 127.0.0.1. Open the printed address in a browser.
#
#   scripts/web.sh                 build and serve on http://127.0.0.1:8080/
#   scripts/web.sh --bind 0.0.0.0  serve on every network of this machine (a phone on the same Wi-Fi)
#   scripts/web.sh --port N        another port
#   scripts/web.sh --build-only    build and stop
set -euo pipefail
cd "$(dirname "$0")/.."

bind=127.0.0.1 port=8080 serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --bind) bind="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    --build-only) serve=0; shift ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done

scripts/setup.sh
# Debian's emscripten runs its JavaScript tools with the system node and its modules.
export NODE_PATH=/usr/share/nodejs
jobs="${HL_JOBS:-$(nproc 2>/dev/null || echo 2)}"
out=build-web
mkdir -p "$out"

emcmake cmake -S app/web -B "$out/obj" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out/obj" -j "$jobs"

# The served files, and nothing else, in build-web/.
find "$out" -maxdepth 1 -type f -delete
rm -rf "$out/fonts" "$out/icons"
cp "$out/obj/out/hybridlab.js" "$out/obj/out/hybridlab.wasm" "$out/obj/out/hybridlab.data" "$out/"
cp app/web/page/index.html app/web/page/hybridlab-page.js app/web/page/manifest.webmanifest "$out/"
# The build's settings: the collector the page delivers shared play data to, and its key (both from
# the environment; without them the events wait in the browser). Read by the page at each start.
/usr/bin/python3 -c 'import json, os, sys; json.dump({k: v for k, v in (("analytics_url", os.environ.get("HYBRIDLAB_ANALYTICS_URL", "")),
  ("param_events_api_key", os.environ.get("HYBRIDLAB_PARAM_EVENTS_API_KEY", ""))) if v}, open(sys.argv[1], "w"))' "$out/settings.json"
# The fonts cut down to the characters the game shows, as WOFF2 (Debian's python3 has fontTools).
/usr/bin/python3 scripts/web_fonts.py "$out/fonts" content app/web/page/index.html app/web/page/hybridlab-page.js
node scripts/web_icons.mjs "$out"

# The service worker caches exactly this build, under a name made of its contents.
files=(index.html hybridlab-page.js hybridlab.js hybridlab.wasm hybridlab.data manifest.webmanifest
       fonts/DejaVuSans.woff2 fonts/DejaVuSans-Bold.woff2 icons/icon-192.png icons/icon-512.png icons/icon-512-maskable.png)
stamp=$(cd "$out" && cat "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf "'./',"; printf "'./%s'," "${files[@]}")
sed -e "s|@BUILD@|$stamp|" -e "s|@FILES@|${list%,}|" app/web/page/sw.js > "$out/sw.js"

# Compressed copies, which the server sends to browsers that take gzip.
total=0
for f in "${files[@]}" sw.js; do
  gzip -9 -n -k -f "$out/$f"
  total=$((total + $(stat -c %s "$out/$f.gz")))
done
echo "web: built $out/ (build $stamp): $(stat -c %s "$out/hybridlab.wasm") bytes of wasm; $total bytes compressed with" \
     "every file kept for offline (what a first visit downloads to play: the browser test's figures)"

[ "$serve" -eq 1 ] || exit 0
if [ "$bind" = 0.0.0.0 ]; then
  for a in $(hostname -I 2>/dev/null); do echo "web: a phone on the same network opens http://$a:$port/"; done
fi
exec python3 scripts/web_serve.py --root "$out" --bind "$bind" --port "$port"
