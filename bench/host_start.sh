#!/usr/bin/env bash
# Times the headless host from its start to its exit on `quit` (a fresh data folder each run: the
# content loaded, the laboratory built, the store made and flushed), for each program given, the
# runs of the programs interleaved so that a busy machine weighs on each alike. Prints the fastest
# and the median run of each in milliseconds, and the number of shared libraries each loads.
#
#   bench/host_start.sh build/hybridlab ../old/build/hybridlab      RUNS (default 40) runs each
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: bench/host_start.sh PROGRAM [PROGRAM ...]" >&2; exit 2; }
python3 - "${RUNS:-40}" "$@" <<'PY'
import os, shutil, statistics, subprocess, sys, tempfile, time
runs, programs = int(sys.argv[1]), sys.argv[2:]
times = {p: [] for p in programs}
for _ in range(runs):
    for p in programs:
        data = tempfile.mkdtemp(prefix="host-start-")
        start = time.perf_counter()
        done = subprocess.run([p, "host", "--data", data], input=b"quit\n",
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times[p].append((time.perf_counter() - start) * 1e3)
        shutil.rmtree(data, ignore_errors=True)
        if done.returncode != 0:
            sys.exit(f"host_start: {p} exited {done.returncode}")
width = max(len(p) for p in programs)
print(f"{'program':<{width}}  {'min ms':>8}  {'median ms':>9}  libraries")
for p in programs:
    libs = subprocess.run(["ldd", p], capture_output=True, text=True).stdout.count("\n")
    print(f"{p:<{width}}  {min(times[p]):>8.1f}  {statistics.median(times[p]):>9.1f}  {libs:>9}")
PY
