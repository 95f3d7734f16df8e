#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program on the X server of xvfb-run, finds its welcome
# window by title, enters the calculator and ends the program with "Έξοδος".
#   program_end_to_end.sh PROGRAM WELCOME_GEOMETRY CALCULATOR_GEOMETRY
# where a geometry is the recorded "WIDTHxHEIGHT at X,Y" of the client area;
# the titles and the buttons come from LAYOUT_* (tests/support/layout.sh).
set -uo pipefail
. "$(dirname "$0")/../support/layout.sh"
. "$(dirname "$0")/../support/waits.sh"
program=$1
welcome_geometry=$2
calculator_geometry=$3
"$program" &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT

fail() { echo "FAILED: $*"; exit 1; }

place() {  # window id -> "WxH at X,Y"
  xdotool getwindowgeometry "$1" | awk '/Position:/ {pos=$2} /Geometry:/ {size=$2} END {print size " at " pos}'
}

ended() { ! kill -0 "$pid" 2>/dev/null; }

# A minute each: a sanitizer build starts slowly.
welcome=$(wait_for 60 "the welcome window" visible_window "$(layout_title WELCOME)") || fail "no welcome window"
# With no window manager on this server, the client area is where the program put it.
got=$(place "$welcome")
[ "$got" = "$welcome_geometry" ] || fail "welcome window is $got, expected $welcome_geometry"

read -r x y <<<"$(layout_centre ENTER_BUTTON)" || exit 1
xdotool mousemove --window "$welcome" "$x" "$y" click 1
entered=$(now_ms)
calculator=$(wait_for 60 "the calculator" visible_window "$(layout_title CALCULATOR)") || fail "Είσοδος did not open the calculator"
got=$(place "$calculator")
[ "$got" = "$calculator_geometry" ] || fail "calculator is $got, expected $calculator_geometry"

# A click within the double-click interval of the click on "Είσοδος" would
# be taken for the rest of that click: wait out the interval, counted from
# that click, with a little more for the X server's own clock.
wait_past "$entered" $((x_double_click_ms + 100))
read -r x y <<<"$(layout_centre EXIT_BUTTON)" || exit 1
xdotool mousemove --window "$calculator" "$x" "$y" click 1
wait_for 60 "the program to end after Έξοδος" ended || fail "the program is still running after Έξοδος"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "the program showed its windows and ended through Έξοδος"
