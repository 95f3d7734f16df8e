# SPDX-License-Identifier: GPL-3.0-or-later
# Every Greek text of the windows and the page, and the table of the medicines, read from
# texts/texts.json.in once it is filled with cmake/identity.cmake. It makes
#   generated/texts/texts.json  (DOSOLOGIA_TEXTS_JSON) what the page is built from and its tests read
#   generated/texts/texts.h     the same texts for the windows (texts::welcome::kTitle, ...) and the
#                               medicines (texts::kMedicines): a text the file lacks fails to compile
# and sets, for the pictures and the prose of the packaging:
#   DOSOLOGIA_MEDICINE_PICTURES      the medicines' pictures, in button order
#   DOSOLOGIA_MEDICINE_COUNT_EN/_EL  "six" / "έξι" (the medicines, genitive in Greek)
#   DOSOLOGIA_FIELD_COUNT_EN/_EL     "seven" / "επτά" (dose-table's fields: the weight and a dose each)
#   DOSOLOGIA_MEDICINES_AND          "DEPON, Panadol, ... and Atarax"
#   DOSOLOGIA_MEDICINES_AND_EL       "DEPON, Panadol, ... και Atarax"
#   DOSOLOGIA_MEDICINES_OR_EL        "DEPON, Panadol, ... ή Atarax"
#   DOSOLOGIA_MEDICINES_COMMAS       "DEPON, Panadol, ..., Atarax"
#   DOSOLOGIA_ENTER_BUTTON_TEXT      "Είσοδος"                (the welcome window's buttons, which
#   DOSOLOGIA_CREDITS_BUTTON_TEXT    "Συντελεστές εφαρμογής"   the manual pages name)
# (cmake/wrap.cmake's dosologia_wrap() wraps a paragraph of that prose).
# Read while configuring, since the packaging and the pictures need the table then; the header is
# rewritten only when its content changes, so that nothing is compiled again for nothing.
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
  list(JOIN ARGN "." where)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON key MEMBER "${texts}" ${ARGN} ${index})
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

# The medicines, in button order.
set(medicine_rows "")
set(DOSOLOGIA_MEDICINE_PICTURES)
set(medicine_names)
string(JSON medicine_count ERROR_VARIABLE error LENGTH "${texts}" medicines)
if(error OR medicine_count LESS 2)
  texts_fail("medicines must be a list of two medicines or more")
endif()
math(EXPR medicine_last "${medicine_count} - 1")
foreach(index RANGE ${medicine_last})
  foreach(field id name picture face button)
    string(JSON ${field} ERROR_VARIABLE error GET "${texts}" medicines ${index} ${field})
    if(error)
      texts_fail("medicine ${index} has no ${field}")
    endif()
  endforeach()
  # The id names its dose::Medicine; a picture is a file name in assets/; the name goes into
  # prose, XML and troff as it is, and into CMake lists.
  if(NOT id MATCHES "^[A-Z][A-Za-z0-9]*$")
    texts_fail("medicine ${index}: the id \"${id}\" is not a dose::Medicine name")
  endif()
  if(NOT picture MATCHES "^[a-z][a-z0-9_-]*$")
    texts_fail("medicine ${id}: the picture \"${picture}\" is not a name of assets/")
  endif()
  if(name STREQUAL "" OR name MATCHES "[;\\\\\"<>&]" OR name MATCHES "^[.']")
    texts_fail("medicine ${id}: a name is not empty, has none of ; \\ \" < > & and starts with neither . nor '")
  endif()
  if(NOT button MATCHES "^[A-Za-z]+[0-9]*$")
    texts_fail("medicine ${id}: the button \"${button}\" is not an objectName of the layout")
  endif()
  if(face STREQUAL "print")
    set(face Print)
  elseif(face STREQUAL "script")
    set(face Script)
  else()
    texts_fail("medicine ${id}: the face is print or script, not \"${face}\"")
  endif()
  texts_literal(name_literal "${name}")
  string(APPEND medicine_rows
         "    {dose::Medicine::${id}, ${name_literal}, \"${picture}\", CaptionFace::${face}, \"${button}\"},\n")
  list(APPEND DOSOLOGIA_MEDICINE_PICTURES ${picture})
  list(APPEND medicine_names "${name}")
endforeach()

set(header_text "// Made by CMake (cmake/texts.cmake) from texts/texts.json.in: every Greek text of
// the windows, UTF-8, and the table of the medicines. Edit that file, not this one.
#pragma once

#include <array>
#include <cstddef>

#include \"dose/medicine.h\"

namespace texts {

${window_texts}// The face a medicine's caption is written in: the layout's Segoe Print or Segoe Script.
enum class CaptionFace { Print, Script };

struct Medicine {
  dose::Medicine id;
  const char* name;     // its caption, UTF-8
  const char* picture;  // assets/<picture>.svg and the JPEGs made from it
  CaptionFace face;
  const char* button;  // the button's objectName, by which the layout places it
};

// The calculator's buttons, left to right.
inline constexpr std::array<Medicine, ${medicine_count}> kMedicines = {{
${medicine_rows}}};

constexpr bool InRuleOrder() {
  if (kMedicines.size() != dose::kAllMedicines.size()) return false;
  for (std::size_t i = 0; i < kMedicines.size(); ++i) {
    if (kMedicines[i].id != dose::kAllMedicines[i]) return false;
  }
  return true;
}
// The page passes a button's place to the dose code as its medicine.
static_assert(InRuleOrder(), \"texts/texts.json.in: the medicines are those of dose::kAllMedicines, in its order\");

}  // namespace texts
")
# Copied only if it differs, which keeps its date.
file(WRITE ${texts_header}.new "${header_text}")
configure_file(${texts_header}.new ${texts_header} COPYONLY)

# Counts as the packaging's prose writes them, from two: English, and Greek for a neuter noun in the
# genitive ("έξι … φαρμάκων") and in the accusative ("επτά πεδία").
set(count_words_en two three four five six seven eight nine ten eleven twelve)
set(count_words_el_genitive δύο τριών τεσσάρων πέντε έξι επτά οκτώ εννέα δέκα έντεκα δώδεκα)
set(count_words_el_accusative δύο τρία τέσσερα πέντε έξι επτά οκτώ εννέα δέκα έντεκα δώδεκα)
list(LENGTH count_words_en known_counts)
if(medicine_count GREATER_EQUAL known_counts)
  texts_fail("${medicine_count} medicines: add the words for ${medicine_count} and one more to cmake/texts.cmake")
endif()
math(EXPR medicine_word "${medicine_count} - 2")
math(EXPR field_word "${medicine_count} - 1")
list(GET count_words_en ${medicine_word} DOSOLOGIA_MEDICINE_COUNT_EN)
list(GET count_words_el_genitive ${medicine_word} DOSOLOGIA_MEDICINE_COUNT_EL)
list(GET count_words_en ${field_word} DOSOLOGIA_FIELD_COUNT_EN)
list(GET count_words_el_accusative ${field_word} DOSOLOGIA_FIELD_COUNT_EL)

list(JOIN medicine_names ", " DOSOLOGIA_MEDICINES_COMMAS)
list(POP_BACK medicine_names last_name)
list(JOIN medicine_names ", " all_but_last)
set(DOSOLOGIA_MEDICINES_AND "${all_but_last} and ${last_name}")
set(DOSOLOGIA_MEDICINES_AND_EL "${all_but_last} και ${last_name}")
set(DOSOLOGIA_MEDICINES_OR_EL "${all_but_last} ή ${last_name}")

# Quoted in troff: neither may start a request or escape anything.
foreach(quoted ENTER_BUTTON:enter CREDITS_BUTTON:creditsButton)
  string(REPLACE ":" ";" quoted "${quoted}")
  list(GET quoted 0 variable)
  list(GET quoted 1 key)
  string(JSON DOSOLOGIA_${variable}_TEXT GET "${texts}" welcome ${key})
  if(DOSOLOGIA_${variable}_TEXT MATCHES "[\\\n]" OR DOSOLOGIA_${variable}_TEXT MATCHES "^[.']")
    texts_fail("welcome.${key}: the manual pages quote it, so it has no \\ or line break and starts with neither . nor '")
  endif()
endforeach()

unset(texts)
unset(texts_source)
unset(texts_header)
unset(window_texts)
unset(medicine_rows)
unset(medicine_names)
