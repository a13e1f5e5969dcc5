#!/usr/bin/env bash
# How long the window's first laboratory frame takes: the real-time window at 972 x 1728 under Xvfb,
# driven by a script on standard input (every slot placed, as bench/window_idle.sh places them),
# timing the answer to `load 1` and to the first `frames 1` after it: that frame paints the
# laboratory's pictures and draws the whole window. Each binary given is run in turn, RUNS times
# over, so that figures side by side come from one run.
#
#   bench/lab_first_frame.sh [--runs N] BINARY...   (default: 7 runs, build/hybridlab)
#
# Prints, per binary, the minimum and the median in milliseconds of both answers.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -n "${DISPLAY:-}" ] || exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$@"

runs=7 binaries=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) binaries+=("$1"); shift ;;
  esac
done
[ ${#binaries[@]} -gt 0 ] || binaries=(build/hybridlab)

SDL_AUDIODRIVER=dummy python3 - "$runs" "${binaries[@]}" <<'PY'
import os, statistics, subprocess, sys, tempfile, time

runs, binaries = int(sys.argv[1]), sys.argv[2:]
slots = ["CatContainer", "DogContainer", "TigerContainer", "FlamingoContainer", "TurtleContainer", "PandaContainer",
         "FrogContainer", "HorseContainer"]

def once(binary):
    with tempfile.TemporaryDirectory() as data:
        p = subprocess.Popen([binary, "--data", data, "--window", "972x1728", "--script", "-"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, text=True)
        def ask(command):
            start = time.perf_counter()
            p.stdin.write(command + "\n")
            p.stdin.flush()
            answer = p.stdout.readline().strip()
            if not answer.startswith("ok"):
                sys.exit("lab_first_frame: %s answered %r to %s" % (binary, answer, command))
            return (time.perf_counter() - start) * 1000
        ask("pref set Scientist int 8")
        for n, animal in enumerate(slots, 1):
            ask("pref set %s int %d" % (animal, n))
        load, frame = ask("load 1"), ask("frames 1")
        ask("quit")
        p.wait()
        return load, frame

results = {b: [] for b in binaries}
for _ in range(runs):
    for b in binaries:
        results[b].append(once(b))
for b, times in results.items():
    loads, frames = [t[0] for t in times], [t[1] for t in times]
    print("%-40s load 1 %6.1f / %6.1f ms   first frames 1 %6.1f / %6.1f ms   (min / median of %d)"
          % (b, min(loads), statistics.median(loads), min(frames), statistics.median(frames), runs))
PY
