#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Qt Test program of the Windows build under Wine (tests/support/wine-run.sh)
# and prints its log: a Windows program whose output is a pipe has no
# console, and Qt Test then writes to the debugger instead. Seconds a test.
set -uo pipefail
program=$1
shift
log=$(mktemp --suffix=.txt)
trap 'rm -f "$log"' EXIT
"$(dirname "$0")/wine-run.sh" "$program" "$@" -o "$log,txt"
status=$?
cat "$log"
exit $status
