#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# dose-table end to end: the reference table with both separators, the
# separator of a Greek locale, CRLF input, and the option errors.
set -euo pipefail
tool=$1
here=$2
fail=0
check() {  # name, expected file, command...
  local name=$1 expected=$2
  shift 2
  if ! diff -u "$expected" <("$@"); then
    echo "FAILED: $name"
    fail=1
  fi
}

check "point separator" "$here/reference-point.tsv" "$tool" --decimal-separator=. <"$here/weights.txt"
check "comma separator" <(tr . , <"$here/reference-point.tsv") \
  "$tool" --decimal-separator=, <"$here/weights.txt"
check "Greek locale writes commas, still reads points" <(tr . , <"$here/reference-point.tsv") \
  env -u LC_NUMERIC -u LANG LC_ALL=el_GR.UTF-8 "$tool" <"$here/weights.txt"
check "C locale writes points" "$here/reference-point.tsv" env LC_ALL=C "$tool" <"$here/weights.txt"
check "CRLF line ends" "$here/reference-point.tsv" \
  "$tool" --decimal-separator=. < <(sed 's/$/\r/' "$here/weights.txt")
check "last line without a line end" <(printf '12.5\t7.8125\t6\t6.25\t3.33\t6.25\t6\n') \
  "$tool" --decimal-separator=. < <(printf '12.5')
# As many fields as the reference table has.
check "overflow in every field" \
  <(head -n 1 "$here/reference-point.tsv" | awk -F '\t' '{ for (i = 1; i < NF; ++i) printf "overflow\t"; print "overflow" }') \
  "$tool" --decimal-separator=. < <(printf '1e39\n')

if "$tool" --bogus </dev/null >/dev/null 2>"${TMPDIR:-/tmp}/dose-table-err.$$"; then
  echo "FAILED: an unknown option was accepted"
  fail=1
else
  status=$?
  [ "$status" -eq 2 ] || { echo "FAILED: unknown option exit status $status, expected 2"; fail=1; }
  grep -q '^usage: dose-table' "${TMPDIR:-/tmp}/dose-table-err.$$" || { echo "FAILED: no usage on stderr"; fail=1; }
fi
rm -f "${TMPDIR:-/tmp}/dose-table-err.$$"
"$tool" --help | grep -q -- '--decimal-separator=SEP' || { echo "FAILED: --help does not explain the option"; fail=1; }

exit $fail
