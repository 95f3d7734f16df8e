# SPDX-License-Identifier: GPL-3.0-or-later
# The recorded layout of the three windows, read from gui/layout.json (after cmake/texts.cmake, whose
# medicines name their buttons and whose titles name the windows). Every field of the file is
# required and checked: a rectangle or a name that cannot be read stops the configure. It makes
#   generated/gui/recorded_layout.h  plain C++ for the windows, the tests and the benchmarks: a
#                                    LayoutWindow k<Role> for each window, a LayoutControl k<Role>
#                                    for each control (a medicine's button: k<Medicine>Button), each
#                                    window's controls and tab order
# and sets, for the scripts:
#   DOSOLOGIA_LAYOUT_<ROLE>_GEOMETRY       "left top width height"  for each window and control
#   DOSOLOGIA_LAYOUT_<ROLE>_NAME           its objectName
#   DOSOLOGIA_LAYOUT_<WINDOW>_WINDOW_TITLE the text                 for WELCOME, CALCULATOR and CREDITS
#   DOSOLOGIA_LAYOUT_ENVIRONMENT           all of them as LAYOUT_<...>=value, for a test's ENVIRONMENT
# (DOSOLOGIA_LAYOUT_SOURCE: another file, for the test of what the file may not say.)
if(DEFINED DOSOLOGIA_LAYOUT_SOURCE)
  set(layout_source ${DOSOLOGIA_LAYOUT_SOURCE})
else()
  set(layout_source ${CMAKE_CURRENT_LIST_DIR}/../gui/layout.json)
endif()
set(layout_header ${PROJECT_BINARY_DIR}/generated/gui/recorded_layout.h)
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.25)
else()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${layout_source})
endif()
file(READ ${layout_source} layout)
file(READ ${DOSOLOGIA_TEXTS_JSON} layout_texts)

function(layout_fail message)
  message(FATAL_ERROR "gui/layout.json: ${message}")
endfunction()

# Stops with `message` unless `value` matches `pattern`.
function(layout_check value pattern message)
  if(NOT value MATCHES "${pattern}")
    layout_fail("${message}")
  endif()
endfunction()

# The value at the JSON path ARGN of the layout, which must be there and be of `type`.
function(layout_get out type)
  string(JSON value_type ERROR_VARIABLE error TYPE "${layout}" ${ARGN})
  list(JOIN ARGN "." where)
  if(error)
    layout_fail("${where} is missing")
  endif()
  if(NOT value_type STREQUAL type)
    layout_fail("${where} is a ${value_type}, not a ${type}")
  endif()
  string(JSON value GET "${layout}" ${ARGN})
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The members of the object at ARGN are exactly those listed in `allowed`.
function(layout_only_members allowed)
  string(JSON count LENGTH "${layout}" ${ARGN})
  list(JOIN ARGN "." where)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
      string(JSON member MEMBER "${layout}" ${ARGN} ${index})
      if(NOT member IN_LIST allowed)
        layout_fail("${where}: \"${member}\" is not one of ${allowed}")
      endif()
    endforeach()
  endif()
endfunction()

# The last index of the list at ARGN, which must be there and hold something.
function(layout_last_index out)
  layout_get(ignored ARRAY ${ARGN})
  string(JSON count LENGTH "${layout}" ${ARGN})
  if(count EQUAL 0)
    list(JOIN ARGN "." where)
    layout_fail("${where} is empty")
  endif()
  math(EXPR last "${count} - 1")
  set(${out} ${last} PARENT_SCOPE)
endfunction()

# "left, top, width, height" as C++ and "left top width height" for scripts, from the list at ARGN.
function(layout_rectangle cpp_out script_out)
  layout_get(ignored ARRAY ${ARGN})
  string(JSON count LENGTH "${layout}" ${ARGN})
  list(JOIN ARGN "." where)
  if(NOT count EQUAL 4)
    layout_fail("${where} has ${count} numbers, not left, top, width and height")
  endif()
  set(numbers)
  foreach(index RANGE 3)
    layout_get(number NUMBER ${ARGN} ${index})
    layout_check("${number}" "^[0-9]+$"
                 "${where}: ${number} is not a whole number of pixels")
    list(APPEND numbers ${number})
  endforeach()
  list(JOIN numbers ", " cpp)
  list(JOIN numbers " " script)
  set(${cpp_out} "${cpp}" PARENT_SCOPE)
  set(${script_out} "${script}" PARENT_SCOPE)
endfunction()

# A role as a constant's name (welcomeWindow: WelcomeWindow) and as a variable's (WELCOME_WINDOW).
function(layout_role_names role constant_out variable_out)
  string(SUBSTRING "${role}" 0 1 first)
  string(TOUPPER "${first}" first)
  string(SUBSTRING "${role}" 1 -1 rest)
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" variable "${role}")
  string(TOUPPER "${variable}" variable)
  set(${constant_out} "${first}${rest}" PARENT_SCOPE)
  set(${variable_out} "${variable}" PARENT_SCOPE)
endfunction()

# Records the window or control `name` at ARGN, of `role` (one control's only), for the scripts:
# DOSOLOGIA_LAYOUT_<ROLE>_GEOMETRY and _NAME, and both in DOSOLOGIA_LAYOUT_ENVIRONMENT. Gives its
# rectangle as C++ in `cpp_out`, its role as a constant's name in `constant_out`.
# `where` names it in a refusal.
function(layout_record cpp_out constant_out where name role)
  if(role IN_LIST layout_roles)
    layout_fail("${where}: a second control is a ${role}; each role is one control's")
  endif()
  layout_rectangle(cpp script ${ARGN} geometry)
  layout_role_names(${role} constant variable)
  set(DOSOLOGIA_LAYOUT_${variable}_GEOMETRY "${script}" PARENT_SCOPE)
  set(DOSOLOGIA_LAYOUT_${variable}_NAME "${name}" PARENT_SCOPE)
  set(DOSOLOGIA_LAYOUT_ENVIRONMENT ${DOSOLOGIA_LAYOUT_ENVIRONMENT} "LAYOUT_${variable}_GEOMETRY=${script}"
      "LAYOUT_${variable}_NAME=${name}" PARENT_SCOPE)
  set(layout_roles ${layout_roles} ${role} PARENT_SCOPE)
  set(${cpp_out} "${cpp}" PARENT_SCOPE)
  set(${constant_out} "${constant}" PARENT_SCOPE)
endfunction()

# The medicines' buttons, by objectName, from the texts.
set(layout_medicine_buttons)
set(layout_medicine_ids)
string(JSON layout_medicine_count LENGTH "${layout_texts}" medicines)
math(EXPR layout_medicine_last "${layout_medicine_count} - 1")
foreach(index RANGE ${layout_medicine_last})
  string(JSON button GET "${layout_texts}" medicines ${index} button)
  string(JSON id GET "${layout_texts}" medicines ${index} id)
  list(APPEND layout_medicine_buttons ${button})
  list(APPEND layout_medicine_ids ${id})
endforeach()

set(DOSOLOGIA_LAYOUT_ENVIRONMENT)
set(layout_code "")
set(layout_roles)
set(layout_medicines_placed)
layout_only_members("about;windows")
layout_get(ignored ARRAY windows)
string(JSON window_count LENGTH "${layout}" windows)
if(NOT window_count EQUAL 3)
  layout_fail("windows holds ${window_count} windows, not the welcome, calculator and credits windows")
endif()
math(EXPR window_last "${window_count} - 1")
foreach(window_index RANGE ${window_last})
  set(at windows ${window_index})
  layout_only_members("name;role;geometry;controls;tabOrder" ${at})
  layout_get(window_name STRING ${at} name)
  layout_get(window_role STRING ${at} role)
  layout_check("${window_name}" "^Form[0-9]+$"
               "windows.${window_index}: \"${window_name}\" is not a window's objectName (Form1, ...)")
  layout_check("${window_role}" "^(welcome|calculator|credits)Window$"
               "${window_name}: the role \"${window_role}\" is not welcomeWindow, calculatorWindow or creditsWindow")
  layout_record(cpp window_constant ${window_name} ${window_name} ${window_role} ${at})
  string(REGEX REPLACE "Window$" "" texts_key "${window_role}")
  string(JSON title GET "${layout_texts}" ${texts_key} title)
  string(TOUPPER "${texts_key}" window_variable)
  set(DOSOLOGIA_LAYOUT_${window_variable}_WINDOW_TITLE "${title}")
  list(APPEND DOSOLOGIA_LAYOUT_ENVIRONMENT "LAYOUT_${window_variable}_WINDOW_TITLE=${title}")
  string(APPEND layout_code "// ${window_name}\ninline constexpr LayoutWindow k${window_constant}{\"${window_name}\", \"${window_role}\", {${cpp}}};\n")

  layout_last_index(control_last ${at} controls)
  set(window_control_names)
  set(window_control_constants)
  foreach(control_index RANGE ${control_last})
    set(control_at ${at} controls ${control_index})
    layout_only_members("name;role;geometry;points" ${control_at})
    layout_get(name STRING ${control_at} name)
    layout_get(role STRING ${control_at} role)
    layout_get(points NUMBER ${control_at} points)
    layout_check("${name}" "^(Command|Label|Text|Image|Picture)[0-9]+$"
                 "${window_name}: \"${name}\" is not a control's objectName (Command1, Label1, Text1, ...)")
    if(name IN_LIST window_control_names)
      layout_fail("${window_name}: a second ${name}")
    endif()
    list(APPEND window_control_names ${name})
    layout_check("${role}" "^[a-z][A-Za-z0-9]*$"
                 "${window_name} ${name}: the role \"${role}\" is not a word in lowerCamelCase")
    layout_check("${points}" "^[0-9]+(\\.[0-9]+)?$"
                 "${window_name} ${name}: ${points} is not a size in points")
    # A medicine's button is named for its medicine, as the texts give it.
    if(role STREQUAL "medicine")
      list(FIND layout_medicine_buttons ${name} medicine_index)
      if(NOT window_role STREQUAL "calculatorWindow" OR medicine_index EQUAL -1)
        layout_fail("${window_name} ${name} is a medicine's button, but no medicine of texts/texts.json.in has it")
      endif()
      list(GET layout_medicine_ids ${medicine_index} id)
      list(APPEND layout_medicines_placed ${id})
      string(TOLOWER "${id}" first_lower)
      string(SUBSTRING "${first_lower}" 0 1 first_lower)
      string(SUBSTRING "${id}" 1 -1 id_rest)
      set(role "${first_lower}${id_rest}Button")
    endif()
    layout_record(cpp constant "${window_name} ${name}" ${name} ${role} ${control_at})
    string(APPEND layout_code "inline constexpr LayoutControl k${constant}{\"${name}\", \"${role}\", {${cpp}}, ${points}};\n")
    list(APPEND window_control_constants k${constant})
  endforeach()
  list(JOIN window_control_constants ", " controls)
  string(APPEND layout_code "inline constexpr LayoutControl k${window_constant}Controls[] = {${controls}};\n")

  layout_last_index(stop_last ${at} tabOrder)
  set(stops)
  set(seen_stops)
  foreach(stop_index RANGE ${stop_last})
    layout_get(stop STRING ${at} tabOrder ${stop_index})
    if(NOT stop IN_LIST window_control_names)
      layout_fail("${window_name}: the tabOrder names ${stop}, which is none of its controls")
    endif()
    if(stop IN_LIST seen_stops)
      layout_fail("${window_name}: the tabOrder names ${stop} twice")
    endif()
    list(APPEND seen_stops ${stop})
    list(APPEND stops "\"${stop}\"")
  endforeach()
  list(JOIN stops ", " stops)
  string(APPEND layout_code "inline constexpr const char* k${window_constant}TabOrder[] = {${stops}};\n\n")
endforeach()
foreach(id IN LISTS layout_medicine_ids)
  if(NOT id IN_LIST layout_medicines_placed)
    layout_fail("the calculator has no place for ${id}'s button")
  endif()
endforeach()
foreach(window WELCOME CALCULATOR CREDITS)
  if(NOT DEFINED DOSOLOGIA_LAYOUT_${window}_WINDOW_GEOMETRY)
    layout_fail("no window is the ${window} window")
  endif()
endforeach()

set(header_text "// Made by CMake (cmake/recorded_layout.cmake) from gui/layout.json: the windows as the layout
// records them. Edit that file, not this one. Plain C++, so that a program without Qt can include it.
#pragma once

namespace gui {

// A rectangle in pixels at 96 dpi.
struct Rectangle {
  int left;
  int top;
  int width;
  int height;
};

// A window: its objectName, what it is, and where on the screen its client area is first placed.
struct LayoutWindow {
  const char* name;
  const char* role;
  Rectangle geometry;
};

// A control: its objectName, what it is, where it is in its window's client area, and the size of
// its font in points (0: it shows no text).
struct LayoutControl {
  const char* name;
  const char* role;
  Rectangle geometry;
  double points;
};

${layout_code}}  // namespace gui
")
# Copied only if it differs, which keeps its date.
file(WRITE ${layout_header}.new "${header_text}")
configure_file(${layout_header}.new ${layout_header} COPYONLY)

unset(layout)
unset(layout_texts)
unset(layout_code)
unset(layout_source)
unset(layout_header)
