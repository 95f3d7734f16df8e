#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up benchmark: builds the release program and a floor program, then
# measures both side by side on a private Xvfb; about 6 minutes for 20 rounds.
# Takes --rounds N (20 unless given) and --delay-ms MS, the delay it checks itself with (100).
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: bash bench/startup.sh [--rounds N] [--delay-ms MS]   (whole numbers from 1)"; }
# --inside: the second half, on the private X server and session bus.
inside=false
if [[ ${1:-} == --inside ]]; then
  inside=true
  shift
fi
probe_options=()
while (($#)); do
  case $1 in
    --rounds | --delay-ms)
      [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { usage >&2; exit 2; }
      probe_options+=("$1" "$2")
      shift 2
      ;;
    --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

if ! $inside; then
  bash scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release -j2 --target dosologia startup_floor startup_probe startup_delay >/dev/null
  # A private session bus, as a desktop session would give.
  exec tests/support/with_xvfb.sh dbus-run-session -- bash bench/startup.sh --inside "${probe_options[@]}"
fi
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
  --silent-bus "unix:path=$dir/silent-bus" "${probe_options[@]}"
