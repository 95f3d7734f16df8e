# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end scripts: the recorded layout, as CMake hands it to
# a test in LAYOUT_<NAME>_GEOMETRY ("left top width height") and
# LAYOUT_<WINDOW>_WINDOW_TITLE variables (cmake/recorded_layout.cmake), and
# the window X shows under a title.

layout_rectangle() {  # NAME -> "left top width height"; fails if the test was not given it
  local variable="LAYOUT_$1_GEOMETRY"
  [ -n "${!variable:-}" ] || { echo "FAILED: $variable is not set" >&2; return 1; }
  echo "${!variable}"
}

layout_centre() {  # NAME -> "x y", the middle of that control in its window's client area
  local left top width height
  read -r left top width height <<<"$(layout_rectangle "$1")" || return 1
  echo "$((left + width / 2)) $((top + height / 2))"
}

visible_window() {  # TITLE -> the id of a window X shows with that title; fails while none shows
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  [ -n "$id" ] && echo "$id"
}

layout_title() {  # WINDOW -> its title
  local variable="LAYOUT_$1_WINDOW_TITLE"
  [ -n "${!variable:-}" ] || { echo "FAILED: $variable is not set" >&2; return 1; }
  echo "${!variable}"
}
