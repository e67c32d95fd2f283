#!/usr/bin/env bash
# The built-in player over levels 1-30 x seeds 1-30 (900 runs, each recorded
# so that its taps can be counted). Prints every run that ends below half its
# level's one-star score or loses after fewer than 20 taps, then a summary;
# exits 1 when there is any.
#
#   bench/autoplay_sweep.sh [ORCHARD] [JOBS]    (defaults build/orchard and 4)
set -euo pipefail
cd "$(dirname "$0")/.."

orchard="${1:-build/orchard}"
jobs="${2:-4}"
if [ ! -x "$orchard" ]; then
  echo "bench/autoplay_sweep.sh: no $orchard; build first" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One-star scores of levels 1-30 (the game's own table, game_win_num).
one_star=(500 550 600 650 650 700 750 800 850 900 950 2000 2500 3000 3500 4000 4500 5000 5500 6000
          6500 7000 7500 8500 11500 12500 13500 14000 14500 15000)

run_one() {
  local level="$1" seed="$2" record="$3/r-$1-$2.json" line taps
  line="$("$4" --headless --autoplay --level "$level" --seed "$seed" --record "$record")"
  taps="$(grep -o '"touch":"began"' "$record" | wc -l)"
  rm -f "$record"
  echo "$line $taps"
}
export -f run_one

start=$(date +%s.%N)
for level in $(seq 1 30); do
  for seed in $(seq 1 30); do echo "$level $seed"; done
done | xargs -P "$jobs" -n 2 bash -c 'run_one "$0" "$1" "'"$work"'" "'"$orchard"'"' > "$work/lines"
seconds=$(echo "$(date +%s.%N) - $start" | bc)

bad=0
while read -r line taps; do
  level=$(sed -E 's/.*"level":([0-9]+).*/\1/' <<< "$line")
  score=$(sed -E 's/.*"score":([0-9]+).*/\1/' <<< "$line")
  won=$(sed -E 's/.*"won":(true|false).*/\1/' <<< "$line")
  half=$(( one_star[level - 1] / 2 ))
  if [ "$score" -lt "$half" ] || { [ "$won" = false ] && [ "$taps" -lt 20 ]; }; then
    echo "low: $line taps=$taps (half the one-star score: $half)"
    bad=$((bad + 1))
  fi
done < "$work/lines"
runs=$(wc -l < "$work/lines")
lowest=$(awk '{print $0}' "$work/lines" | while read -r line taps; do
  level=$(sed -E 's/.*"level":([0-9]+).*/\1/' <<< "$line"); score=$(sed -E 's/.*"score":([0-9]+).*/\1/' <<< "$line")
  echo "$score ${one_star[level - 1]} $level"; done | awk '{r=$1/$2; if (NR==1||r<m) {m=r; l=$3}} END {printf "%.2f (level %d)", m, l}')
fewest=$(awk '{print $NF}' "$work/lines" | sort -n | head -1)
echo "runs=$runs below_bounds=$bad lowest_score_per_one_star=$lowest fewest_taps=$fewest seconds=$seconds"
[ "$bad" -eq 0 ]
