#!/usr/bin/env bash
# Installs what is missing, builds the release and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
# Until the desktop program lands, show the dose table for a few weights.
printf '3\n7.3\n10\n12.5\n20\n' | ./build/release/tools/dose-table
