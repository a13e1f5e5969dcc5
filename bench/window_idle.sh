#!/usr/bin/env bash
# What the game window costs while the player watches: the share of a processor core and the peak
# resident memory of the real-time window at 972 x 1728 under Xvfb, in the laboratory with every one
# of the eight slots placed, in three states:
#   idle    boosts off, the daily calendar put away
#   boosts  the triple income, triple taps and the auto tap running (brought back by a return to the
#           laboratory, as from the tube room)
#   panel   the daily calendar open over the laboratory
# Each binary given is measured in each state in turn, so that figures side by side come from one run.
#
#   bench/window_idle.sh [--seconds N] [--warmup N] [--states "idle boosts panel"] BINARY...
#   (default: 30 s measured after 8 s, all three states, build/hybridlab)
#
# The share of a core is the process's user and system time over the measured wall time, from
# /proc/PID/stat; the memory is VmHWM from /proc/PID/status at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
# Without a display, the same command again inside a virtual one.
[ -n "${DISPLAY:-}" ] || exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$@"

seconds=30 warmup=8 states="idle boosts panel" binaries=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --warmup) warmup="$2"; shift 2 ;;
    --states) states="$2"; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) binaries+=("$1"); shift ;;
  esac
done
[ ${#binaries[@]} -gt 0 ] || binaries=(build/hybridlab)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A saved game for the state, written by the headless host of the same binary.
seed_store() {
  local binary="$1" state="$2" dir="$3"
  {
    echo "pref set Scientist int 8"
    local slot=1
    for animal in CatContainer DogContainer TigerContainer FlamingoContainer TurtleContainer PandaContainer \
                  FrogContainer HorseContainer; do
      echo "pref set $animal int $slot"
      slot=$((slot + 1))
    done
    # The calendar opens with the day's first laboratory: for the panel, the window's start is that.
    if [ "$state" != panel ]; then
      echo "load 1"
      echo "frames 3"
      echo "call @DailyIncoming.ClosePanel"
      echo "frames 2"
    fi
    if [ "$state" = boosts ]; then
      # Long enough to outlast the measurement; leaving for the tube room keeps them for the return.
      echo "call @Multipilier.SetMultipilerToX3WithWheels 3600"
      echo "call /Canvas/Boosts/BoostButtons/Tapx3#Tapx3.SetMultipiliertox3WithFloat 3600"
      echo "call /Canvas/Boosts/BoostButtons/AutoTap#AutoTap.SetTaptoPerSecondWithFloat 3600"
      echo "frames 2"
      echo "load 2"
      echo "frames 2"
    else
      echo "pause"
    fi
    echo "pref save"
    echo "quit"
  } | "$binary" host --data "$dir" > "$dir/seed.log"
  if grep -q '^error' "$dir/seed.log"; then
    echo "window_idle: seeding the $state store failed:" >&2
    grep '^error' "$dir/seed.log" >&2
    exit 1
  fi
}

measure() {
  local binary="$1" state="$2" dir="$work/$(basename "$(dirname "$(dirname "$binary")")")-$state"
  rm -rf "$dir"
  mkdir -p "$dir"
  seed_store "$binary" "$state" "$dir"
  SDL_AUDIODRIVER=dummy "$binary" --data "$dir" --window 972x1728 > "$dir/window.log" 2>&1 &
  local pid=$!
  sleep "$warmup"
  local tick before after
  tick=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  local peak
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v b="$binary" -v s="$state" -v d="$((after - before))" -v t="$tick" -v sec="$seconds" -v p="$peak" \
    'BEGIN { printf "%-40s %-7s %6.1f %% of a core   peak %6.1f MiB\n", b, s, 100 * d / t / sec, p / 1024 }'
}

run_all() {
  for state in $states; do
    for binary in "${binaries[@]}"; do measure "$binary" "$state"; done
  done
}

run_all
