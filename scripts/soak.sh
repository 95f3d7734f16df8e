#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the seeded monkey over the windows for as long as asked (default 600
# seconds), with a random seed unless one is given: scripts/soak.sh [seconds] [seed].
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: bash scripts/soak.sh [SECONDS] [SEED]   (whole numbers)"; }
if [[ $* == --help ]]; then usage; exit 0; fi
(($# <= 2)) || { usage >&2; exit 2; }
for arg in "$@"; do [[ $arg =~ ^[0-9]+$ ]] || { usage >&2; exit 2; }; done
seconds=${1:-600}
seed=${2:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
preset=${SOAK_PRESET:-asan}
bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j2 --target window_soak_test
echo "SOAK_SEED=$seed for $seconds s on the $preset build"
# As the asan test preset: the leak checker misreads glibc's dynamic TLS and crashes.
export ASAN_OPTIONS="intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Qt Test stops a test function after five minutes unless told otherwise.
export QTEST_FUNCTION_TIMEOUT=$(((seconds + 300) * 1000))
# A screen larger than the windows, as in the tests (the offscreen default is 800 × 600).
QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/support/offscreen/1400x900.json" LANG=el_GR.UTF-8 LC_ALL=el_GR.UTF-8 SOAK_SEED=$seed SOAK_SECONDS=$seconds \
  "build/$preset/tests/gui/window_soak_test" -maxwarnings 0
