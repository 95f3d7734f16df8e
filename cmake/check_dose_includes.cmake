# SPDX-License-Identifier: GPL-3.0-or-later
# Run by dose/CMakeLists.txt before the dose code is compiled:
#   cmake -DSOURCES="a.cpp|b.h" -P check_dose_includes.cmake
# Fails if a file includes a header of ours from outside dose/ (the windows, the platform) or
# anything but the standard library (Qt, the system's headers in folders).
set(faults)
string(REPLACE "|" ";" SOURCES "${SOURCES}")
foreach(source IN LISTS SOURCES)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      if(NOT CMAKE_MATCH_1 MATCHES "^dose/[^/]+$")
        list(APPEND faults "${source}: ${line}")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      # The standard library's headers are plain lower-case names without a folder.
      if(NOT CMAKE_MATCH_1 MATCHES "^[a-z_]+$")
        list(APPEND faults "${source}: ${line}")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "dose/ includes only itself and the standard library; these do not:\n  ${faults}")
endif()
