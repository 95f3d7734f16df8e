# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles the program for 64-bit Windows with Debian's MinGW-w64 g++ (posix threads),
# against the static Qt that scripts/windows-qt.sh builds:
#   cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#     -DDOSOLOGIA_QT_WINDOWS_PREFIX="$(bash scripts/windows-qt.sh | tail -1)"
# The prefix may come from the environment variable of the same name instead.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT DOSOLOGIA_QT_WINDOWS_PREFIX AND DEFINED ENV{DOSOLOGIA_QT_WINDOWS_PREFIX})
  set(DOSOLOGIA_QT_WINDOWS_PREFIX "$ENV{DOSOLOGIA_QT_WINDOWS_PREFIX}")
endif()
if(NOT DOSOLOGIA_QT_WINDOWS_PREFIX)
  message(FATAL_ERROR "Set DOSOLOGIA_QT_WINDOWS_PREFIX to the static Windows Qt: "
                      "the last line that scripts/windows-qt.sh prints.")
endif()
set(DOSOLOGIA_QT_WINDOWS_PREFIX "${DOSOLOGIA_QT_WINDOWS_PREFIX}" CACHE PATH
    "Prefix of the static Qt for Windows that scripts/windows-qt.sh built")
# try_compile projects read this file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DOSOLOGIA_QT_WINDOWS_PREFIX)

# Windows libraries and headers come from the MinGW sysroot and the Windows Qt only; build
# tools are the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${DOSOLOGIA_QT_WINDOWS_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${DOSOLOGIA_QT_WINDOWS_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# moc, rcc and uic are Debian's, of the same Qt version.
set(QT_HOST_PATH /usr CACHE PATH "Host Qt whose tools the build runs")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Host Qt's CMake packages")

# One .exe that needs no DLL beside it: Qt's -static-runtime covers only Qt's own targets, so
# libstdc++, libgcc and winpthread are linked in here.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# No path of the machine that built it goes into the program: file names that
# the compiler writes into code (assertions, messages) are relative.
get_filename_component(dosologia_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
string(APPEND CMAKE_C_FLAGS_INIT " -ffile-prefix-map=${dosologia_source_dir}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}/=")
string(APPEND CMAKE_CXX_FLAGS_INIT " -ffile-prefix-map=${dosologia_source_dir}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}/=")
