#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# dose-table writes the separator of the regional settings it runs under:
# a comma under Greek ones, a point under English ones. Takes the command
# that runs dose-table (an emulator and the program, for another system's
# build); line ends are compared without their CR, which Windows adds.
set -uo pipefail
fail=0
while read -r locale expected; do
  got=$(printf '10\n' | env -u LC_NUMERIC -u LANG LC_ALL="$locale" "$@" | tr -d '\r')
  if [ "$got" != "$(printf '%b' "$expected")" ]; then
    echo "FAILED: under $locale: got '$got', expected '$(printf '%b' "$expected")'"
    fail=1
  fi
done <<'ROWS'
el_GR.UTF-8 10\t6,25\t5\t5\t2,67\t5\t5
en_US.UTF-8 10\t6.25\t5\t5\t2.67\t5\t5
ROWS
exit $fail
