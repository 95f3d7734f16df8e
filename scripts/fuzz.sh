#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A long fuzz campaign of the dose rules with random seeds, outside the test
# command: `scripts/fuzz.sh 600` runs for ten minutes (the default).
#
# Every input that breaks an invariant is kept as fuzz/findings/crash-<hash>,
# which the test command then replays; the campaign goes on with a new seed
# until its time is up. What it learns is kept in build/asan/fuzz/campaign/.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: bash scripts/fuzz.sh [SECONDS]   (a whole number; 600 unless given)"; }
if [[ $* == --help ]]; then usage; exit 0; fi
if (($# > 1)) || [[ $# == 1 && ! $1 =~ ^[0-9]+$ ]]; then usage >&2; exit 2; fi
seconds=${1:-600}
bash scripts/install-deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan --target compute_dose_fuzzer >/dev/null

fuzzer=build/asan/fuzz/compute_dose_fuzzer
campaign=build/asan/fuzz/campaign
mkdir -p "$campaign" fuzz/findings
end=$((SECONDS + seconds))
executions=0
findings=()
while ((SECONDS < end)); do
  seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
  log="$campaign/seed-$seed.log"
  echo "seed $seed for $((end - SECONDS)) s"
  set +e
  ASAN_OPTIONS=detect_leaks=1 "$fuzzer" -seed="$seed" -max_total_time=$((end - SECONDS)) -max_len=256 \
    -print_final_stats=1 -artifact_prefix=fuzz/findings/ "$campaign" fuzz/corpus >"$log" 2>&1
  set -e
  runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
  if [[ -z $runs ]]; then  # a crash ends the run before its statistics; take its last status line
    runs=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
  fi
  executions=$((executions + ${runs:-0}))
  if artifact=$(grep -oE 'fuzz/findings/[a-z]+-[0-9a-f]+' "$log" | head -n 1) && [[ -n $artifact ]]; then
    findings+=("$artifact")
    grep -m 1 -E 'invariant broken|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error' "$log" || true
    echo "kept $artifact (seed $seed; log $log)"
  fi
done
echo "campaign: $executions executions in $seconds s, ${#findings[@]} findings"
if ((${#findings[@]})); then
  printf '%s\n' "${findings[@]}" | sort -u | while read -r finding; do
    echo "  $finding (base64 $(base64 -w 0 "$finding"))"
  done
  exit 1
fi
