#!/usr/bin/env bash
# Plays 24 simulated hours of each player profile and makes docs/balance.md with its plots.
set -euo pipefail
cd "$(dirname "$0")/.."
hours=${1:-24}
scripts/setup.sh
scripts/build.sh
runs=build/balance
rm -rf "$runs"
mkdir -p "$runs"
for profile in idle tapper engaged; do
  build/hybridlab simulate --profile "$profile" --hours "$hours" --out "$runs" | tee "$runs/$profile-summary.txt"
done
/usr/bin/python3 scripts/balance_plots.py "$runs" docs
echo "balance: wrote docs/balance.md and docs/balance/*.png"
