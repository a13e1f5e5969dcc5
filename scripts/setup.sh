#!/usr/bin/env bash
# Installs what hybridlab needs on Debian 12: as root it runs apt-get, otherwise it prints the line to run.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsqlite3-dev nlohmann-json3-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev librsvg2-dev libglib2.0-dev
  fonts-dejavu-core fonts-noto-color-emoji
  xvfb xauth xdotool dbus-daemon
  ffmpeg
  python3-matplotlib
  libcurl4-openssl-dev libcpp-httplib-dev libpq-dev postgresql
  emscripten nodejs chromium
  python3-fonttools python3-brotli
)
# npm comes with some builds of node; Debian's own node needs its package.
command -v npm >/dev/null 2>&1 || packages+=(npm)
# `setup.sh fuzz`: also clang and its libFuzzer, for scripts/fuzz.sh.
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "setup: missing packages; run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
