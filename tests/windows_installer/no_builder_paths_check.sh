#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails if the program file names a folder of the machine that built it, as
# 8-bit text or as UTF-16: a home folder, the Qt cache, the source or build
# tree. A second.
#   no_builder_paths_check.sh FILE PATH...
set -uo pipefail
file=$1
shift
strings_in_file=$( (strings -a -n 5 "$file"; strings -a -n 5 -e l "$file") )
status=0
for path in "$@"; do
  if found=$(grep -F -- "$path" <<<"$strings_in_file" | head -n 3) && [ -n "$found" ]; then
    echo "FAILED: $(basename "$file") names $path:"
    echo "$found"
    status=1
  fi
done
[ $status = 0 ] && echo "$(basename "$file") names none of: $*"
exit $status
