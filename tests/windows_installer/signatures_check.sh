#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Authenticode signature of each Windows program file against the
# certificate it was signed with. A second or two.
#   signatures_check.sh CERTIFICATE FILE...
set -uo pipefail
certificate=$1
shift
status=0
for file in "$@"; do
  if output=$(osslsigncode verify -CAfile "$certificate" -in "$file" 2>&1) &&
     grep -q '^Signature verification: ok' <<<"$output"; then
    echo "signed: $(basename "$file")"
  else
    echo "FAILED: $file carries no valid signature:"
    echo "$output" | tail -n 5
    status=1
  fi
done
exit $status
