#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program on the X server of xvfb-run, finds its welcome
# window by title, enters the calculator and ends the program with "Έξοδος".
#   program_end_to_end.sh PROGRAM WELCOME_GEOMETRY CALCULATOR_GEOMETRY
# where a geometry is the recorded "WIDTHxHEIGHT at X,Y" of the client area;
# the titles and the buttons come from LAYOUT_* (tests/support/layout.sh).
set -uo pipefail
. "$(dirname "$0")/../support/layout.sh"
program=$1
welcome_geometry=$2
calculator_geometry=$3
"$program" &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT

place() {  # window id -> "WxH at X,Y"
  xdotool getwindowgeometry "$1" | awk '/Position:/ {pos=$2} /Geometry:/ {size=$2} END {print size " at " pos}'
}

find_window() {  # title -> window id, waiting up to 60 s (a sanitizer build starts slowly)
  for _ in $(seq 1 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

welcome=$(find_window "$(layout_title WELCOME)") || { echo "FAILED: no welcome window"; exit 1; }
# With no window manager on this server, the client area is where the program put it.
got=$(place "$welcome")
[ "$got" = "$welcome_geometry" ] || { echo "FAILED: welcome window is $got, expected $welcome_geometry"; exit 1; }

read -r x y <<<"$(layout_centre ENTER_BUTTON)" || exit 1
xdotool mousemove --window "$welcome" "$x" "$y" click 1
calculator=$(find_window "$(layout_title CALCULATOR)") || { echo "FAILED: Είσοδος did not open the calculator"; exit 1; }
got=$(place "$calculator")
[ "$got" = "$calculator_geometry" ] || { echo "FAILED: calculator is $got, expected $calculator_geometry"; exit 1; }

# A click within the double-click interval of the calculator's opening
# would be taken for the rest of the click on "Είσοδος"; wait it out.
sleep 0.5
read -r x y <<<"$(layout_centre EXIT_BUTTON)" || exit 1
xdotool mousemove --window "$calculator" "$x" "$y" click 1
for _ in $(seq 1 300); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] || { echo "FAILED: the program ended with status $status"; exit 1; }
    echo "the program showed its windows and ended through Έξοδος"
    exit 0
  fi
  sleep 0.2
done
echo "FAILED: the program is still running after Έξοδος"
exit 1
