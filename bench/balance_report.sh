#!/usr/bin/env bash
# Times the balance report as a whole: every level RUNS times with each
# PLAYER given (default: the built-in player alone), in one worker per core,
# and prints the wall and CPU time with the machine's load before and after
# (the machine may be shared: the load says how much of it was free).
#
#   bench/balance_report.sh [RUNS] [PLAYER] [ORCHARD]    (defaults 100, builtin, build/orchard)
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-100}"
player="${2:-builtin}"
orchard="${3:-build/orchard}"
if [ ! -x "$orchard" ]; then
  echo "bench/balance_report.sh: no $orchard; build first" >&2
  exit 2
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

echo "cores $(nproc), load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s.%N)
TIMEFORMAT='cpu: user %U s, system %S s'
{ time "$orchard" --headless --balance-report "$out" --runs "$runs" --player "$player"; } 2>&1
end=$(date +%s.%N)
echo "wall: $(echo "$end - $start" | bc) s for 30 levels x $runs runs by $player"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
