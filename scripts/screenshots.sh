#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the three windows under a Greek locale into docs/, the calculator
# after 10 kg of DEPON.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev --target window-screenshots
mkdir -p docs
LANG=el_GR.UTF-8 LC_ALL=el_GR.UTF-8 QT_QPA_PLATFORM=offscreen build/dev/tools/window-screenshots docs
