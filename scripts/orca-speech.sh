#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program under the Orca screen reader on a private X server and session bus, drives it as a
# keyboard user would (10, DEPON, Ξανά, 10, DEPON) and prints what Orca speaks; takes no arguments.
# About 5 seconds once the program is built, 25 from a fresh clone on 2 cores.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: bash scripts/orca-speech.sh"; }
if [[ $* == --help ]]; then usage; exit 0; fi
(($# == 0)) || { usage >&2; exit 2; }
# Orca, Xvfb, the session bus and the AT-SPI client's Python bindings.
bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target dosologia >/dev/null
exec tests/support/with_xvfb.sh dbus-run-session -- /usr/bin/python3 tests/gui/orca_end_to_end.py build/dev/dosologia
