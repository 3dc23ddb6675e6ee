#!/usr/bin/env bash
# real6-eval against awk on the same stream of additions: both read the same
# file of N lines "add X Y" and print one line per addition. Prints the
# median wall time of each over RUNS runs and their ratio (below 1: real6-eval
# is the faster).
#   bench/scripted/real6_eval_vs_awk.sh [BUILD_DIR] [N] [RUNS]
set -euo pipefail
build=${1:-build/default}
lines=${2:-300000}
runs=${3:-7}
eval_bin="$build/bin/real6-eval"
[ -x "$eval_bin" ] || { echo "no $eval_bin: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$lines" 'BEGIN { srand(1); for (i = 0; i < n; i++) printf "add %.6g %.6g\n", rand() * 2000 - 1000, rand() * 2000 - 1000 }' >"$work/adds.txt"

# Median of the wall times (seconds) of RUNS runs of a command on the file.
median_seconds() {
  local times=() i start end
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$@" <"$work/adds.txt" >/dev/null
    end=$(date +%s%N)
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.4f\n", t[int((NR + 1) / 2)] / 1e9 }'
}

eval_s=$(median_seconds "$eval_bin")
awk_s=$(median_seconds awk '{ print $2 + $3 }')
echo "lines: $lines, runs: $runs (medians)"
echo "real6-eval: $eval_s s"
echo "awk:        $awk_s s"
awk -v a="$eval_s" -v b="$awk_s" 'BEGIN { printf "real6-eval / awk: %.2f\n", a / b }'
