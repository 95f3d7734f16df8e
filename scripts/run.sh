#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the release program (nothing else: no
# tests, no benchmarks) and starts it; takes no arguments. About 20 seconds
# from a fresh clone on 2 cores, once the packages are installed.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: bash scripts/run.sh"; }
if [[ $* == --help ]]; then usage; exit 0; fi
(($# == 0)) || { usage >&2; exit 2; }
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target dosologia
exec ./build/release/dosologia
