#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up benchmark: builds the release program and a floor program, then
# measures both side by side on a private Xvfb; about 6 minutes for 20 rounds.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ ${1:-} != --inside ]]; then
  bash scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release -j2 --target dosologia startup_floor startup_probe startup_delay >/dev/null
  # A private session bus, as a desktop session would give.
  exec tests/support/with_xvfb.sh dbus-run-session -- bash bench/startup.sh --inside "$@"
fi
shift
. tests/support/waits.sh

dir=$(mktemp -d)
chmod 700 "$dir"
# Two more buses: one that offers no services, and one that takes
# connections but never answers (its daemon is stopped).
buses=()
for name in quiet-bus silent-bus; do
  dbus-daemon --config-file=bench/quiet-bus.conf --address="unix:path=$dir/$name" --nofork 2>>"$dir/bus.log" &
  buses+=($!)
done
trap 'kill -CONT "${buses[@]}" 2>/dev/null; kill "${buses[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT
buses_listening() { [ -S "$dir/quiet-bus" ] && [ -S "$dir/silent-bus" ]; }
wait_for 30 "the quiet and the silent bus to listen" buses_listening || { cat "$dir/bus.log"; exit 1; }
kill -STOP "${buses[1]}"

export XDG_RUNTIME_DIR=$dir LANG=el_GR.UTF-8
unset LC_ALL
build=build/release
"$build/bench/startup_probe" --floor "$build/bench/startup_floor" --program "$build/dosologia" \
  --delay-library "$build/bench/libstartup_delay.so" --quiet-bus "unix:path=$dir/quiet-bus" \
  --silent-bus "unix:path=$dir/silent-bus" "$@"
