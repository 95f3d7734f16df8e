#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the browser tests' npm packages as tests/web/package-lock.json pins
# them, once per lock file (a few seconds); never downloads a browser. Takes no arguments.
set -euo pipefail
usage() { echo "usage: bash scripts/web-test-packages.sh"; }
if [[ $* == --help ]]; then usage; exit 0; fi
(($# == 0)) || { usage >&2; exit 2; }
cd "$(dirname "$0")/../tests/web"
if ! cmp -s package-lock.json node_modules/.installed-lock.json 2>/dev/null; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.installed-lock.json
fi
