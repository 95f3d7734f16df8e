# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests, benchmarks and scripts that wait for something: every
# wait has a time limit, and says what it waited for when that runs out.

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Runs COMMAND every $wait_interval seconds (0.05 unless set) until it
# succeeds, and prints what it printed then. After SECONDS (whole ones) it
# says what it was waiting for, and what the last try printed, and fails.
wait_for() {  # SECONDS WHAT COMMAND...
  local seconds=$1 what=$2 deadline output
  shift 2
  deadline=$(($(now_ms) + seconds * 1000))
  until output=$("$@" 2>&1); do
    if (($(now_ms) >= deadline)); then
      echo "timed out after ${seconds}s waiting for $what" >&2
      [ -z "$output" ] || echo "the last try said: ${output:0:2000}" >&2
      return 1
    fi
    sleep "${wait_interval:-0.05}"
  done
  [ -z "$output" ] || echo "$output"
}

# Qt's double-click interval on X, where no desktop settings change it: a
# press that close to the one before belongs to the same gesture.
x_double_click_ms=400

# Returns once MS milliseconds have passed since the instant SINCE (of
# now_ms): for an interval that starts at an event, not at the call.
wait_past() {  # SINCE MS
  local left=$(($1 + $2 - $(now_ms)))
  ((left <= 0)) || sleep "$((left / 1000)).$(printf '%03d' $((left % 1000)))"
}
