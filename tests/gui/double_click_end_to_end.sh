#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Double-clicks "Συντελεστές εφαρμογής" in the real program: the second click must not start the
# browser from the web button that opens under it; a later deliberate click must. A few seconds.
#   double_click_end_to_end.sh PROGRAM ADDRESS    (ADDRESS: the page the web button opens)
set -uo pipefail
. "$(dirname "$0")/../support/layout.sh"
. "$(dirname "$0")/../support/waits.sh"
program=$1
address=$2
dir=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT

fail() { echo "FAILED: $*"; exit 1; }

# The program hands web addresses to the desktop's opener, xdg-open; this
# one only writes down what it was asked to open.
cat >"$dir/xdg-open" <<SCRIPT
#!/bin/sh
echo "\$*" >>"$dir/opened"
SCRIPT
chmod +x "$dir/xdg-open"

opened_count() { [ -f "$dir/opened" ] && wc -l <"$dir/opened" || echo 0; }
opened_some() { [ "$(opened_count)" -ge 1 ]; }

# Without a window manager each client area stands where the program put it,
# at its recorded place: the point is the middle of where the welcome
# window's credits button and the credits window's web button overlap.
on_screen() {  # WINDOW CONTROL -> "left top right bottom" of the control on the screen
  local window_left window_top left top width height
  read -r window_left window_top _ _ <<<"$(layout_rectangle "$1_WINDOW")"
  read -r left top width height <<<"$(layout_rectangle "$2")"
  echo "$((window_left + left)) $((window_top + top)) $((window_left + left + width)) $((window_top + top + height))"
}
read -r l1 t1 r1 b1 <<<"$(on_screen WELCOME CREDITS_BUTTON)"
read -r l2 t2 r2 b2 <<<"$(on_screen CREDITS SITE_BUTTON)"
left=$((l1 > l2 ? l1 : l2)) right=$((r1 < r2 ? r1 : r2)) top=$((t1 > t2 ? t1 : t2)) bottom=$((b1 < b2 ? b1 : b2))
((left < right && top < bottom)) || fail "the two buttons do not overlap on the screen"
x=$(((left + right) / 2)) y=$(((top + bottom) / 2))
welcome_title=$(layout_title WELCOME)
credits_title=$(layout_title CREDITS)
# Well inside the interval, so that the program's clock, which stamps the
# presses a little apart from ours, still sees one double-click.
within_ms=$((x_double_click_ms - 150))

# A try puts the rule to the test only if the second press reached the
# credits window within $within_ms; a busy machine may miss that, so it
# gets five tries, and fails if all miss: a test that never clicked twice
# in time has shown nothing.
tries=5
for try in $(seq 1 $tries); do
  rm -f "$dir/opened"
  PATH="$dir:$PATH" "$program" &
  pid=$!
  wait_for 20 "the welcome window" visible_window "$welcome_title" >/dev/null || fail "no welcome window"
  xdotool mousemove "$x" "$y"
  xdotool click 1
  first=$(now_ms)
  # Polled tightly: a double-click is short.
  credits=$(wait_interval=0.01 wait_for 5 "the credits window" visible_window "$credits_title") ||
    fail "the credits window did not open"
  under=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
  xdotool click 1
  second=$(now_ms)
  gap=$((second - first))
  if [ "$under" = "$credits" ] && [ "$gap" -lt "$within_ms" ]; then
    echo "try $try: second click $gap ms after the first, on the credits window"
    # Once the interval is well over, the second click has had its chance
    # to start the browser; then a click on purpose: exactly one start.
    wait_past "$second" $((x_double_click_ms * 2))
    [ "$(opened_count)" -eq 0 ] || fail "the double-click's second click started the browser: $(cat "$dir/opened")"
    xdotool click 1
    wait_for 10 "the deliberate click to start the browser" opened_some || fail "the deliberate click started no browser"
    count=$(opened_count)
    [ "$count" -eq 1 ] || fail "the browser was started $count times, expected once (the deliberate click): $(cat "$dir/opened")"
    grep -qxF "$address" "$dir/opened" || fail "opened $(cat "$dir/opened"), expected $address"
    echo "the double-click opened the credits only; the deliberate click opened $(cat "$dir/opened")"
    exit 0
  fi
  echo "try $try missed: second click $gap ms after the first (needs under $within_ms), under window '$under' (credits '$credits')"
  # A second click that came after the interval may rightly open the site;
  # one that landed on the welcome window never may.
  if [ "$under" != "$credits" ] && [ "$(opened_count)" -ne 0 ]; then
    fail "a click on the welcome window started the browser"
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
done
fail "none of $tries tries got the second click onto the credits window within $within_ms ms of the first (each try's figures above)"
