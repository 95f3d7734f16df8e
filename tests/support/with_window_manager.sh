#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command under the openbox window manager on the X server of DISPLAY
# (tests/support/with_xvfb.sh gives one), once openbox manages the screen, so that
# windows get real frames and title bars.
set -uo pipefail
. "$(dirname "$0")/waits.sh"
openbox --sm-disable --config-file "$(dirname "$0")/openbox-rc.xml" >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null' EXIT
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# Up to a minute on a busy machine.
wait_for 60 "openbox to manage the screen" wm_running || { echo "openbox did not start"; exit 1; }
"$@"
