# SPDX-License-Identifier: GPL-3.0-or-later
# Every Greek text of the windows and the page, read from
# texts/texts.json.in once it is filled with cmake/identity.cmake. It makes
#   generated/texts/texts.json  (DOSOLOGIA_TEXTS_JSON) what the page is built from and its tests read
#   generated/texts/texts.h     the same texts for the windows (texts::welcome::kTitle, ...): a text
#                               the file lacks fails to compile
# The header is rewritten only when its content changes, so that nothing is compiled again for
# nothing.
set(texts_source ${CMAKE_CURRENT_LIST_DIR}/../texts/texts.json.in)
set(DOSOLOGIA_TEXTS_JSON ${PROJECT_BINARY_DIR}/generated/texts/texts.json)
set(texts_header ${PROJECT_BINARY_DIR}/generated/texts/texts.h)
configure_file(${texts_source} ${DOSOLOGIA_TEXTS_JSON} @ONLY)
file(READ ${DOSOLOGIA_TEXTS_JSON} texts)

function(texts_fail message)
  message(FATAL_ERROR "texts/texts.json.in: ${message}")
endfunction()

# A C++ string literal of `value`, UTF-8 as it is.
function(texts_literal out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# The declarations of the object at the JSON path ARGN: a namespace for each object in it, a
# constant k<Key> for each text.
function(texts_declarations out)
  string(JSON count LENGTH "${texts}" ${ARGN})
  set(code "")
  if(count EQUAL 0)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON key MEMBER "${texts}" ${ARGN} ${index})
    list(JOIN ARGN "." where)
    if(NOT key MATCHES "^[a-z][A-Za-z0-9]*$")
      texts_fail("${where}.${key}: a key is a word in lowerCamelCase")
    endif()
    string(JSON type TYPE "${texts}" ${ARGN} ${key})
    if(type STREQUAL "OBJECT")
      texts_declarations(inner ${ARGN} ${key})
      string(APPEND code "namespace ${key} {\n${inner}}  // namespace ${key}\n")
    elseif(type STREQUAL "STRING")
      string(JSON value GET "${texts}" ${ARGN} ${key})
      texts_literal(literal "${value}")
      string(SUBSTRING "${key}" 0 1 first)
      string(TOUPPER "${first}" first)
      string(SUBSTRING "${key}" 1 -1 rest)
      string(APPEND code "inline constexpr char k${first}${rest}[] = ${literal};\n")
    else()
      texts_fail("${where}.${key} is a ${type}, not a text")
    endif()
  endforeach()
  set(${out} "${code}" PARENT_SCOPE)
endfunction()

# The windows' texts: every object at the top but the page's own.
set(window_texts "")
string(JSON top_count LENGTH "${texts}")
math(EXPR top_last "${top_count} - 1")
foreach(index RANGE ${top_last})
  string(JSON key MEMBER "${texts}" ${index})
  string(JSON type TYPE "${texts}" ${key})
  if(type STREQUAL "OBJECT" AND NOT key STREQUAL "page")
    texts_declarations(code ${key})
    string(APPEND window_texts "namespace ${key} {\n${code}}  // namespace ${key}\n\n")
  endif()
endforeach()

set(header_text "// Made by CMake (cmake/texts.cmake) from texts/texts.json.in: every Greek text of
// the windows, UTF-8. Edit that file, not this one.
#pragma once

namespace texts {

${window_texts}}  // namespace texts
")
# Copied only if it differs, which keeps its date.
file(WRITE ${texts_header}.new "${header_text}")
configure_file(${texts_header}.new ${texts_header} COPYONLY)

unset(texts)
unset(texts_source)
unset(texts_header)
unset(window_texts)
