# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end scripts: the recorded layout, as CMake hands it to
# a test in LAYOUT_<NAME>_GEOMETRY ("left top width height") and
# LAYOUT_<NAME>_TITLE variables (cmake/recorded_layout.cmake).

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

layout_title() {  # WINDOW -> its title
  local variable="LAYOUT_$1_WINDOW_TITLE"
  [ -n "${!variable:-}" ] || { echo "FAILED: $variable is not set" >&2; return 1; }
  echo "${!variable}"
}
