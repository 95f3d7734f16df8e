#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up under Wine: the portable .exe against the floor .exe built the same
# way (MinGW-w64, static Qt), side by side on a private Xvfb, start → first
# paint; after scripts/windows.sh, about 3 minutes for 15 rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
portable=$(ls build/windows/packaging/windows/*-portable.exe 2>/dev/null | head -n 1)
floor=build/windows/startup_floor.exe

if [[ ${1:-} != --inside ]]; then
  if (($# > 1)) || [[ ! ${1:-15} =~ ^[0-9]+$ ]]; then
    echo "usage: bash bench/wine_startup.sh [ROUNDS]" >&2
    exit 2
  fi
  if [[ -z $portable ]]; then
    echo "wine_startup.sh: no portable .exe; run bash scripts/windows.sh first" >&2
    exit 2
  fi
  bash scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target startup_probe >/dev/null
  cmake --build build/windows --target startup_floor >/dev/null
  exec tests/support/with_xvfb.sh bash bench/wine_startup.sh --inside "$@"
fi
shift

# The prefix the tests use; its server stays up between runs, as it would on
# a desktop where Wine already runs, so that neither pays for starting it.
export WINEPREFIX=${DOSOLOGIA_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/dosologia/wine-tests}
tests/support/wine-run.sh cmd /c exit >/dev/null 2>&1 || true
wineserver -w
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
build/release/bench/startup_probe --wine-run tests/support/wine-run.sh --floor "$floor" --program "$portable" \
  --rounds "${1:-15}"
