# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the test scripts: `step NAME COMMAND...` runs and times one step, and the outermost
# script's `step_times_report` prints every step's seconds, the steps of a step indented under it.

# A script run by a step of another adds its rows to that one's table.
if [[ -z ${DOSOLOGIA_STEP_TIMES:-} ]]; then
  DOSOLOGIA_STEP_TIMES=$(mktemp)
  export DOSOLOGIA_STEP_TIMES
  step_times_owner=true
else
  step_times_owner=false
fi
step_times_started=${EPOCHREALTIME/./}

# Its status is the command's, so that a caller can go on with `step … || status=1`.
step() {
  local name=$1 start=${EPOCHREALTIME/./} depth=${DOSOLOGIA_STEP_DEPTH:-0} status=0
  shift
  DOSOLOGIA_STEP_DEPTH=$((depth + 1)) "$@" || status=$?
  printf '%s\t%s\t%s\t%s\t%s\n' "$start" "$depth" "$name" \
    "$(((${EPOCHREALTIME/./} - start + 500000) / 1000000))" "$status" >>"$DOSOLOGIA_STEP_TIMES"
  return "$status"
}

# Prints the table (in the order the steps started) if this script made it; nothing otherwise.
step_times_report() {
  $step_times_owner || return 0
  local start depth name seconds status
  printf '\n%-44s %7s  %s\n' step seconds result
  sort -t $'\t' -k1,1n -k2,2n "$DOSOLOGIA_STEP_TIMES" |
    while IFS=$'\t' read -r start depth name seconds status; do
      printf '%-44s %7d  %s\n' "$(printf '%*s' $((depth * 2)) '')$name" "$seconds" \
        "$(if ((status)); then echo "failed ($status)"; else echo ok; fi)"
    done
  printf '%-44s %7d\n' total "$(((${EPOCHREALTIME/./} - step_times_started + 500000) / 1000000))"
  rm -f "$DOSOLOGIA_STEP_TIMES"
}
