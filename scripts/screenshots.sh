#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the three windows under a Greek locale into docs/, the calculator
# after 10 kg of DEPON; with --windows, also as the Windows build draws them.
# About 20 seconds from a fresh clone on 2 cores (with --windows, not measured).
set -euo pipefail
cd "$(dirname "$0")/.."
windows=false
usage() { echo "usage: bash scripts/screenshots.sh [--windows]"; }
if [[ $* == --help ]]; then usage; exit 0; fi
if [[ $* == --windows ]]; then
  windows=true
elif (($#)); then
  usage >&2
  exit 2
fi
# The Greek locale and the fonts; with --windows, Wine too.
if $windows; then bash scripts/install-deps.sh --windows; else bash scripts/install-deps.sh; fi
cmake --preset dev >/dev/null
cmake --build --preset dev --target window-screenshots
mkdir -p docs
# On a screen larger than the windows, as the offscreen default of 800 × 600 is not.
LANG=el_GR.UTF-8 LC_ALL=el_GR.UTF-8 QT_QPA_PLATFORM=offscreen:configfile=$PWD/tests/support/offscreen/1400x900.json \
  build/dev/tools/window-screenshots docs

# The same drawn by the Windows build under Wine, with Wine's fonts (the
# Debian stand-ins): after scripts/windows.sh.
if $windows; then
  mkdir -p docs/windows
  LANG=el_GR.UTF-8 LC_ALL=el_GR.UTF-8 tests/support/with_xvfb.sh tests/support/wine-run.sh \
    build/windows/window-screenshots.exe docs/windows
  for name in welcome calculator credits; do mv "docs/windows/$name.png" "docs/windows-$name.png"; done
  rmdir docs/windows
fi
