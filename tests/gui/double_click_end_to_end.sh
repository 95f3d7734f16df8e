#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Double-clicks "Συντελεστές εφαρμογής" in the real program: the second click must not start the
# browser from the web button that opens under it; a later deliberate click must. A few seconds.
#   double_click_end_to_end.sh PROGRAM ADDRESS    (ADDRESS: the page the web button opens)
set -uo pipefail
. "$(dirname "$0")/../support/layout.sh"
program=$1
address=$2
dir=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT

# The program hands web addresses to the desktop's opener, xdg-open; this
# one only writes down what it was asked to open.
cat >"$dir/xdg-open" <<SCRIPT
#!/bin/sh
echo "\$*" >>"$dir/opened"
SCRIPT
chmod +x "$dir/xdg-open"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

visible_window() {  # title -> window id, or nothing
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

wait_window() {  # title, seconds -> window id; polls tightly, a double-click is short
  local deadline=$(($(now_ms) + $2 * 1000)) id
  while [ "$(now_ms)" -lt "$deadline" ]; do
    id=$(visible_window "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.01
  done
  return 1
}

opened_count() { [ -f "$dir/opened" ] && wc -l <"$dir/opened" || echo 0; }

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
((left < right && top < bottom)) || { echo "FAILED: the two buttons do not overlap on the screen"; exit 1; }
x=$(((left + right) / 2)) y=$(((top + bottom) / 2))
welcome_title=$(layout_title WELCOME)
credits_title=$(layout_title CREDITS)
interval_ms=400  # Qt's double-click interval on X

# A try counts only if the second press reached the credits window well
# within the double-click interval; a busy machine may need another try.
for attempt in 1 2 3 4 5 6 7 8; do
  rm -f "$dir/opened"
  PATH="$dir:$PATH" "$program" &
  pid=$!
  wait_window "$welcome_title" 20 >/dev/null || { echo "FAILED: no welcome window"; exit 1; }
  xdotool mousemove "$x" "$y"
  xdotool click 1
  first=$(now_ms)
  credits=$(wait_window "$credits_title" 5) || { echo "FAILED: the credits window did not open"; exit 1; }
  under=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
  xdotool click 1
  second=$(now_ms)
  if [ "$under" = "$credits" ] && [ $((second - first)) -lt $((interval_ms - 150)) ]; then
    echo "attempt $attempt: second click $((second - first)) ms after the first, on the credits window"
    # Wait out the interval, then click on purpose: exactly one start.
    sleep $((interval_ms * 2))e-3
    xdotool click 1
    deadline=$(($(now_ms) + 10000))
    while [ "$(opened_count)" -lt 1 ] && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.05; done
    count=$(opened_count)
    [ "$count" -eq 1 ] || { echo "FAILED: the browser was started $count times, expected once (the deliberate click)"; cat "$dir/opened" 2>/dev/null; exit 1; }
    grep -qxF "$address" "$dir/opened" || { echo "FAILED: opened $(cat "$dir/opened"), expected $address"; exit 1; }
    echo "the double-click opened the credits only; the deliberate click opened $(cat "$dir/opened")"
    exit 0
  fi
  echo "attempt $attempt inconclusive: second click after $((second - first)) ms, under window '$under' (credits '$credits')"
  # A second click that came after the interval may rightly open the site;
  # one that landed on the welcome window never may.
  if [ "$under" != "$credits" ] && [ "$(opened_count)" -ne 0 ]; then
    echo "FAILED: a click on the welcome window started the browser"
    exit 1
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
done
# The in-process click-through test covers the same rule with exact
# timestamps; this machine was too busy to double-click for real.
echo "SKIPPED: no attempt got the second click onto the credits window within the double-click interval"
exit 77
