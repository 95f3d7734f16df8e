#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up under Wine: the portable .exe against the floor .exe built the same
# way (MinGW-w64, static Qt), side by side on a private Xvfb, start → first
# paint; after scripts/windows.sh. Takes ROUNDS (15 unless given); how long it
# takes has not been measured.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: bash bench/wine_startup.sh [ROUNDS]   (a whole number from 1)"; }
# --inside: the second half, on the private X server.
inside=false
if [[ ${1:-} == --inside ]]; then
  inside=true
  shift
fi
if [[ $* == --help ]]; then usage; exit 0; fi
if (($# > 1)) || [[ $# == 1 && ! $1 =~ ^[1-9][0-9]*$ ]]; then usage >&2; exit 2; fi
rounds=${1:-15}

# What scripts/windows.sh leaves: the portable program (the newest, should
# an older version's be there too) and the build tree the floor is built in.
build=build/windows
portable=
for exe in "$build"/packaging/windows/*-portable.exe; do
  [[ ! -f $exe || $exe -ot $portable ]] || portable=$exe
done
floor=$build/startup_floor.exe

if ! $inside; then
  if [[ -z $portable ]]; then
    echo "wine_startup.sh: no $build/packaging/windows/dosologia-VERSION-portable.exe:" \
      "build it first with bash scripts/windows.sh" >&2
    exit 1
  fi
  # scripts/windows.sh --program-only builds no benchmark, so no floor.
  if ! grep -qsx 'DOSOLOGIA_BENCHMARKS:BOOL=ON' "$build/CMakeCache.txt"; then
    echo "wine_startup.sh: $build has no benchmarks to build $floor from" \
      "(built with --program-only?): build it again with bash scripts/windows.sh" >&2
    exit 1
  fi
  bash scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target startup_probe >/dev/null
  cmake --build "$build" --target startup_floor >/dev/null
  exec tests/support/with_xvfb.sh bash bench/wine_startup.sh --inside "$rounds"
fi

# The prefix the tests use; its server stays up between runs, as it would on
# a desktop where Wine already runs, so that neither pays for starting it.
export WINEPREFIX=${DOSOLOGIA_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/dosologia/wine-tests}
tests/support/wine-run.sh cmd /c exit >/dev/null 2>&1 || true
wineserver -w
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
build/release/bench/startup_probe --wine-run tests/support/wine-run.sh --floor "$floor" --program "$portable" \
  --rounds "$rounds"
