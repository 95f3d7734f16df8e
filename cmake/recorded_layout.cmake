# SPDX-License-Identifier: GPL-3.0-or-later
# What the recorded layout says that scripts need, read from gui/recorded_layout.h, the header the
# program itself is built with, and the windows' titles from their texts (cmake/texts.cmake, included
# first), so that each fact is written once:
#   DOSOLOGIA_LAYOUT_<NAME>_GEOMETRY      "left top width height"  for each k<Name>Geometry
#   DOSOLOGIA_LAYOUT_<WINDOW>_WINDOW_TITLE the text                 for WELCOME, CALCULATOR and CREDITS
#   DOSOLOGIA_LAYOUT_ENVIRONMENT          all of them as LAYOUT_<NAME>_...=value, for a test's ENVIRONMENT
set(layout_header ${CMAKE_CURRENT_LIST_DIR}/../gui/recorded_layout.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${layout_header})
file(STRINGS ${layout_header} layout_lines REGEX "^inline constexpr" ENCODING UTF-8)
set(DOSOLOGIA_LAYOUT_ENVIRONMENT)
foreach(line IN LISTS layout_lines)
  if(line MATCHES "Rectangle k([A-Za-z]+Geometry)\\{([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)\\}")
    set(value "${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5}")
  else()
    continue()
  endif()
  string(REGEX REPLACE "([a-z])([A-Z])" "\\1_\\2" name "${CMAKE_MATCH_1}")
  string(TOUPPER "${name}" name)
  set(DOSOLOGIA_LAYOUT_${name} "${value}")
  list(APPEND DOSOLOGIA_LAYOUT_ENVIRONMENT "LAYOUT_${name}=${value}")
endforeach()
file(READ ${DOSOLOGIA_TEXTS_JSON} texts)
foreach(window WELCOME CALCULATOR CREDITS)
  string(TOLOWER ${window} key)
  string(JSON title GET "${texts}" ${key} title)
  set(DOSOLOGIA_LAYOUT_${window}_WINDOW_TITLE "${title}")
  list(APPEND DOSOLOGIA_LAYOUT_ENVIRONMENT "LAYOUT_${window}_WINDOW_TITLE=${title}")
endforeach()
foreach(required WELCOME_WINDOW_GEOMETRY CALCULATOR_WINDOW_GEOMETRY CREDITS_WINDOW_GEOMETRY ENTER_BUTTON_GEOMETRY)
  if(NOT DEFINED DOSOLOGIA_LAYOUT_${required})
    message(FATAL_ERROR "gui/recorded_layout.h: ${required} was not found")
  endif()
endforeach()
unset(layout_header)
unset(layout_lines)
unset(texts)
