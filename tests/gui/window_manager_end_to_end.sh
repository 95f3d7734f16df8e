#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under the openbox window manager, on the X server of
# tests/support/with_xvfb.sh (a 1920 × 1080 screen):
#  1. started from a terminal, the welcome window has the focus, so the
#     keyboard works without a click;
#  2. at 175 %, each window, frame and title bar included, lies inside the
#     screen once openbox has framed it.
set -uo pipefail
. "$(dirname "$0")/../support/layout.sh"
. "$(dirname "$0")/../support/waits.sh"
program=$1
export LANG=el_GR.UTF-8
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null' EXIT

fail() { echo "FAILED: $*"; exit 1; }


focus_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '; }
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

start_window_manager() {
  openbox --sm-disable --config-file "$(dirname "$0")/../support/openbox-rc.xml" >/dev/null 2>&1 &
  pids+=($!)
  wait_for 60 "openbox to manage the screen" wm_running || fail "openbox did not start"
}

# Whether the window `id`, with the frame openbox drew, lies on the screen;
# says where it is in $placement.
inside_screen() {  # id
  local id=$1 x y width height left right top bottom screen_width screen_height
  eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print "x=" $4} /Absolute upper-left Y/ {print "y=" $4}
                                     /Width:/ {print "width=" $2} /Height:/ {print "height=" $2}')"
  read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ {sub("x", " ", $2); print $2}')
  placement="client ${width}x${height} at $x,$y with frame $left,$right,$top,$bottom on ${screen_width}x${screen_height}"
  ((x - left >= 0 && y - top >= 0 && x + width + right <= screen_width && y + height + bottom <= screen_height))
}

# The program places a window again once it sees its frame: wait for that.
check_inside_screen() {  # id what
  if wait_for 10 "$2 to lie inside the screen" inside_screen "$1"; then
    inside_screen "$1"
    echo "$2: $placement: inside the screen"
  else
    inside_screen "$1"
    fail "$2: $placement: leaves the screen"
  fi
}

start_window_manager

# 1. Started from a terminal in which the user has just typed: the window
#    manager gives the welcome window the focus, and the keyboard works at once.
xmessage -geometry 300x100+0+0 "a terminal" 2>/dev/null &
pids+=($!)
terminal=$(wait_for 60 "the stand-in terminal" visible_window xmessage) || fail "no stand-in terminal"
xdotool windowactivate --sync "$terminal"
# A terminal stamps each key the user types into it.
xprop -id "$terminal" -f _NET_WM_USER_TIME 32c -set _NET_WM_USER_TIME 4000000000
"$program" &
pids+=($!)
welcome=$(wait_for 60 "the welcome window" visible_window "$LAYOUT_WELCOME_WINDOW_TITLE") || fail "no welcome window"
wait_for 10 "the focus on the welcome window" focus_is "$welcome" || fail "the welcome window has no focus: $(xdotool getwindowfocus getwindowname)"
# "Είσοδος" has the keyboard focus in the welcome window.
xdotool key space
wait_for 30 "the calculator" visible_window "$LAYOUT_CALCULATOR_WINDOW_TITLE" >/dev/null || fail "space on the focused Είσοδος did not open the calculator"
echo "the welcome window opened with the focus, and the keyboard opened the calculator"
kill "${pids[2]}"
wait "${pids[2]}" 2>/dev/null

# 2. At 175 %.
QT_SCALE_FACTOR=1.75 "$program" &
pids+=($!)
welcome=$(wait_for 60 "the welcome window at 175 %" visible_window "$LAYOUT_WELCOME_WINDOW_TITLE") || fail "no welcome window at 175 %"
wait_for 30 "openbox to frame the welcome window" framed "$welcome" || fail "openbox did not frame the welcome window"
wait_for 10 "the focus on the welcome window at 175 %" focus_is "$welcome" || fail "the welcome window has no focus at 175 %"
check_inside_screen "$welcome" "welcome window"
# From "Είσοδος", Tab reaches the credits button.
xdotool key Tab space
credits=$(wait_for 30 "the credits window" visible_window "$LAYOUT_CREDITS_WINDOW_TITLE") || fail "the credits did not open"
wait_for 30 "openbox to frame the credits" framed "$credits" || fail "openbox did not frame the credits"
check_inside_screen "$credits" "credits window"
xdotool windowactivate --sync "$welcome" key shift+Tab space
calculator=$(wait_for 30 "the calculator" visible_window "$LAYOUT_CALCULATOR_WINDOW_TITLE") || fail "the calculator did not open"
wait_for 30 "openbox to frame the calculator" framed "$calculator" || fail "openbox did not frame the calculator"
check_inside_screen "$calculator" "calculator"
