#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The WebAssembly dose-table against the native one, on the reference weights
# and on about 60,000 typed weights (every 0.01 kg up to 150, then random texts
# from a fixed seed), with both separators: the output must be the same bytes.
# Each page module given after them (the wasm one and its plain JavaScript
# form) is checked on the same weights by tests/web/page_dose_table.mjs.
set -euo pipefail
native=$1
emulator=$2
wasm=$3
reference_weights=$4
page_modules=("${@:5}")
seed=${DOSE_TABLE_SEED:-20261214}

if [[ ! -x $native ]]; then
  echo "no native dose-table at $native: build the dev preset first (cmake --workflow --preset dev)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
weights=$work/weights.txt
python3 - "$seed" >"$weights" <<'PY'
import random, sys
seed = int(sys.argv[1])
rng = random.Random(seed)
lines = ["%d.%02d" % (i // 100, i % 100) for i in range(15001)]
lines += ["12,5", "7.3kg", " 1 2 . 5 ", "+.5", "-3", "1e1", "1E+1", "3.4028234e38", "3.4028236e38",
          "1e39", "-1e39", "1e-45", "1e-46", "0x10", "", "abc", "0.00001", "99999999", "1e7", "123456789"]
alphabet = "0123456789..,eE+- kg\t"
for _ in range(40000):
    lines.append("".join(rng.choice(alphabet) for _ in range(rng.randint(1, 14))))
for _ in range(5000):
    lines.append(repr(rng.uniform(0, 200)))
print("\n".join(lines))
PY
cat "$reference_weights" >>"$weights"

status=0
for separator in . ,; do
  "$native" --decimal-separator="$separator" <"$weights" >"$work/native.tsv"
  "$emulator" "$wasm" --decimal-separator="$separator" <"$weights" >"$work/wasm.tsv"
  if ! cmp -s "$work/native.tsv" "$work/wasm.tsv"; then
    echo "FAILED: separator '$separator' (seed $seed); first differences:"
    diff <(paste "$weights" "$work/native.tsv") <(paste "$weights" "$work/wasm.tsv") | head -20
    status=1
  fi
done
lines=$(wc -l <"$weights")
medicines=$(awk -F'\t' 'NR == 1 { print NF - 1 }' "$work/native.tsv")
echo "compared $lines typed weights × $medicines medicines × 2 separators (seed $seed)"
for module in "${page_modules[@]}"; do
  node "$(dirname "$0")/../web/page_dose_table.mjs" "$native" "$weights" "$module" || { echo "(seed $seed)"; status=1; }
done
exit $status
