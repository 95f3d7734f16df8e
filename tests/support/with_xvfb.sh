#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private Xvfb server. -displayfd lets the server pick a
# free display and say so once it accepts connections, so tests started side
# by side never race for one display. -noreset: the accessibility bus launcher
# connects and leaves first, and a server reset then would refuse the program.
# XVFB_SCREEN sets the screen (WIDTHxHEIGHTxDEPTH), 1400x900x24 unless given.
set -uo pipefail
. "$(dirname "$0")/waits.sh"
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1400x900x24}" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
# Up to a minute on a busy machine; a server that ends is not waited for.
started_or_ended() { [ -s "$dir/display" ] || ! kill -0 "$server" 2>/dev/null; }
wait_for 60 "Xvfb to accept connections" started_or_ended
if [ ! -s "$dir/display" ]; then
  echo "Xvfb did not start:"
  cat "$dir/log"
  exit 1
fi
DISPLAY=":$(head -n 1 "$dir/display")" "$@"
