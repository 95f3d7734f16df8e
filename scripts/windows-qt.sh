#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds a static Qt 6.4.2 for 64-bit Windows with MinGW-w64, from Debian's qtbase source.
# Cold: about 5 1/2 minutes on 2 cores (docs/testing.md); cached outside the clone, reruns take a
# second, and a killed build goes on where it stopped.
#
# Runs as root on Debian 12 (it installs what is missing with apt-get). The last line of stdout is
# the install prefix:  QT_WIN=$(bash scripts/windows-qt.sh | tail -1)
# DOSOLOGIA_CACHE moves the cache (default: ${XDG_CACHE_HOME:-~/.cache}/dosologia). Takes no arguments.
set -euo pipefail
usage() { echo "usage: bash scripts/windows-qt.sh"; }
if [[ $* == --help ]]; then usage; exit 0; fi
(($# == 0)) || { usage >&2; exit 2; }

qt_version=6.4.2
jobs=$(nproc)
# The prefix compiled into QtCore. The program never reads it (it embeds a qt.conf of its own), so
# it names no folder of this machine: Qt is installed below the cache with DESTDIR instead.
compiled_prefix=/opt/qt-$qt_version-mingw
# What the source, the build tree and the install take at their largest, with some room.
needed_mib=3072

packages=(
  # the cross compiler, its binutils (windres) and its C compiler for Qt's bundled C libraries
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  # Qt's build
  cmake ninja-build perl
  # the host Qt whose moc, rcc and uic the cross build runs; its version must be Qt's own
  qt6-base-dev qt6-base-dev-tools
  # fetching and unpacking Debian's source
  dpkg-dev xz-utils
)

# Why each option: the program is one self-contained .exe that draws in software.
configure_options=(
  # one .exe with no Qt, libstdc++, libgcc or winpthread DLLs beside it
  -release -static -static-runtime
  # moc, rcc and uic come from Debian's Qt of the same version instead of being built
  -qt-host-path /usr
  # the libraries and plugins only
  -nomake examples -nomake tests
  # software rendering only
  -no-opengl -no-feature-vulkan
  # modules the program does not use: less to build
  -no-dbus -no-feature-network -no-feature-sql -no-feature-xml
  -no-feature-printsupport -no-feature-concurrent
  # Debian's source drops src/3rdparty/wintab, which tablet input needs
  -no-feature-tabletevent
  # the separate direct2d platform plugin recompiles the whole windows one; the windows plugin
  # keeps Direct2D and DirectWrite
  -no-feature-direct2d1_1
  # Debian's cross.patch turns this on even when cross-compiling
  -no-feature-androiddeployqt
  # the host's pkg-config would only find Linux libraries
  -no-pkg-config
  # Windows has none of these, so Qt's bundled copies; naming them makes a missing one fail here
  -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz
  # image formats the program does not load
  -no-feature-gif -no-feature-ico
  # Windows does its own collation and case mapping
  -no-icu
  # the program forces the Fusion style: no other style plugin is built or linked
  -no-feature-style-windowsvista
)

# Given to CMake after configure's own options.
cmake_options=(
  # 0.6 of the build time, the same sources (apply_patches)
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16
)

cache_root=${DOSOLOGIA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dosologia}

say() { printf 'windows-qt: %s\n' "$*" >&2; }

# Qt is a unity build (cmake_options): each module compiles its sources in batches of sixteen, in
# about 0.6 of the time. Qt 6.4 was not written for that, so the sources that collide with a
# neighbour in their batch (a file-local name defined twice, a macro that renames another file's
# words, a logging macro undefined) are compiled alone, and so are the C libraries it bundles.
apply_patches() {
  local library
  for library in zlib pcre2 libjpeg; do
    sed -i '1i set(CMAKE_UNITY_BUILD OFF)' "src/3rdparty/$library/CMakeLists.txt"
  done
  alone() {
    local dir=$1
    shift
    printf 'set_source_files_properties(%s PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)\n' "$*" \
      >>"src/$dir/CMakeLists.txt"
  }
  alone corelib global/qlogging.cpp global/qglobal.cpp io/qdebug.cpp io/qurlquery.cpp \
    serialization/qcborstreamwriter.cpp text/qstring.cpp text/qunicodetools.cpp \
    kernel/qmetaobjectbuilder.cpp time/qjalalicalendar.cpp time/qhijricalendar.cpp \
    time/qromancalendar.cpp
  alone gui text/qtextmarkdownwriter.cpp text/windows/qwindowsfontengine.cpp util/qpkmhandler.cpp \
    kernel/qwindowsysteminterface.cpp kernel/qplatformintegrationfactory.cpp \
    kernel/qplatformthemefactory.cpp image/qpixmapcache.cpp
  alone widgets accessible/qaccessiblewidgets.cpp dialogs/qsidebar.cpp dialogs/qfontdialog.cpp \
    widgets/qmdiarea.cpp
  alone testlib qteamcitylogger.cpp
  alone plugins/platforms/windows qwindowspointerhandler.cpp qwindowsmenu.cpp
}

# The toolchain Qt itself is built with. Kept apart from cmake/mingw-w64-x86_64.cmake so a change
# to how the program is built does not throw away a cached Qt.
qt_toolchain='set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
'

install_missing() {
  # On stderr: stdout's last line is the prefix.
  bash "$(dirname "${BASH_SOURCE[0]}")/install-deps.sh" --only "${packages[@]}" >&2
}

# apt options that read and write only a private sources directory and lists, so the one
# `apt-get source` leaves /etc/apt and apt's lists as they were.
private_apt=()

# deb-src lines mirroring the deb lines apt already uses, in a private sources directory, unless
# Debian's source is already reachable. Deriving them keeps whatever mirror, suites and key the
# machine trusts.
use_private_sources() {
  if [[ -n $(apt-cache showsrc --only-source qt6-base 2>/dev/null) ]]; then
    return 0
  fi
  local apt_dir=$cache_root/apt
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial"
  local file
  shopt -s nullglob
  for file in /etc/apt/sources.list.d/*.sources; do
    # One deb822 stanza per paragraph: keep those of type deb, retyped, without comments.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:[^\n]*[[:space:]]deb([[:space:]]|$)/ && !/(^|\n)Enabled:[[:space:]]*no/ {
        n = split($0, lines, "\n"); out = ""
        for (i = 1; i <= n; i++) {
          if (lines[i] ~ /^#/) continue
          if (lines[i] ~ /^Types:/) lines[i] = "Types: deb-src"
          out = out lines[i] "\n"
        }
        printf "%s\n", out
      }' "$file"
  done >"$apt_dir/sources.list.d/deb-src.sources"
  local lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list)
  shopt -u nullglob
  for file in "${lists[@]}"; do
    [[ -f $file ]] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file"
  done >"$apt_dir/sources.list.d/deb-src.list"
  # apt's own package caches are turned off, so the system's are not rebuilt from these lists.
  private_apt=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
  say "reading Debian's source lists into $apt_dir"
  apt-get "${private_apt[@]}" update -qq >>"$log" 2>&1
}

# Fails unless Debian offers exactly the source of the installed host Qt.
check_source_version() {
  local offered
  offered=$(apt-cache "${private_apt[@]}" showsrc --only-source qt6-base 2>/dev/null |
    sed -n 's/^Version: //p')
  if ! grep -qxF "$1" <<<"$offered"; then
    say "Debian offers qt6-base source ${offered//$'\n'/, }, not $1 as installed; update qt6-base-dev"
    exit 1
  fi
}

# Says how much space is missing, before a build that would fail with a full disk.
check_disk_space() {
  local needed=$1 available
  available=$(df --output=avail -BM "$cache_root" | tail -n 1 | tr -dc 0-9)
  if ((available < needed)); then
    say "needs ${needed} MiB free in $cache_root, has ${available} MiB: free $((needed - available)) MiB"
    exit 1
  fi
}

on_exit() {
  local status=$?
  ((status)) || return 0
  say "failed (exit $status); the build log is $log; its end:"
  tail -n 60 "$log" >&2 || true
}

main() {
  export DEBIAN_FRONTEND=noninteractive
  install_missing

  # The host tools must be the very Qt that is built, so Debian's revision is part of the key too,
  # and so are the cross compiler's and the Windows headers' versions.
  local source_version
  source_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
  if [[ $source_version != "$qt_version"+* ]]; then
    say "qt6-base-dev is $source_version, not $qt_version"
    exit 1
  fi

  local key hash
  key=$(
    printf '%s\n' "$source_version" "$compiled_prefix" "${configure_options[@]}" "${cmake_options[@]}" \
      "$qt_toolchain"
    dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
      mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
    declare -f apply_patches
  )
  hash=$(sha256sum <<<"$key" | cut -c1-12)
  local stage=$cache_root/qt-$qt_version-mingw-$hash
  prefix=$stage$compiled_prefix
  log=$stage.log
  local stamp=$stage/.dosologia-complete
  local work=$cache_root/work-$hash

  if [[ -f $stamp ]]; then
    printf '%s\n' "$prefix"
    return
  fi

  mkdir -p "$cache_root"
  # One build per cache at a time; a second caller waits and then finds the stamp.
  exec 9>"$cache_root/.lock"
  flock 9
  if [[ -f $stamp ]]; then
    printf '%s\n' "$prefix"
    return
  fi

  trap on_exit EXIT
  local started=$SECONDS
  touch "$log"
  # Earlier versions of this script added these to the system's sources.
  rm -f /etc/apt/sources.list.d/dosologia-deb-src.sources /etc/apt/sources.list.d/dosologia-deb-src.list

  # Trees of other keys only take space; this key's tree is where a killed build goes on.
  local old
  for old in "$cache_root"/work-* "$cache_root"/qt-*-mingw-*; do
    [[ $old == "$work" || $old == "$stage" || $old == "$log" ]] || rm -rf "$old"
  done
  if [[ -d $work ]]; then
    check_disk_space 1024
    say "going on with the build in $work (log: $log)"
  else
    check_disk_space "$needed_mib"
    say "building Qt $qt_version for Windows into $prefix (log: $log)"
  fi
  mkdir -p "$work"

  if [[ ! -f $work/.source-ready ]]; then
    use_private_sources
    check_source_version "$source_version"
    # A half-unpacked tree is not reused; the downloaded files are.
    find "$work" -mindepth 1 -maxdepth 1 -type d -exec rm -rf {} +
    say "fetching Debian's qt6-base $source_version source"
    (cd "$work" && apt-get "${private_apt[@]}" source -qq --only-source "qt6-base=$source_version") >>"$log" 2>&1
    rm -rf "$cache_root/apt"
    local unpacked
    unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    if [[ -z $unpacked || ! -x $unpacked/configure ]]; then
      say "found no unpacked source in $work"
      exit 1
    fi
    (cd "$unpacked" && apply_patches) >>"$log" 2>&1
    touch "$work/.source-ready"
  fi
  local src
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)

  if [[ ! -f $work/.configured ]]; then
    rm -rf "$work/build"
    printf '%s' "$qt_toolchain" >"$work/mingw-w64-toolchain.cmake"
    mkdir -p "$work/build"
    say "configuring"
    # The builder's paths are mapped away, so that no /root/ or cache path ends up in a program.
    local map="-ffile-prefix-map=$work/=qt/"
    (
      cd "$work/build"
      "$src/configure" -prefix "$compiled_prefix" "${configure_options[@]}" -- \
        -DCMAKE_TOOLCHAIN_FILE="$work/mingw-w64-toolchain.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_C_FLAGS="$map" -DCMAKE_CXX_FLAGS="$map" "${cmake_options[@]}"
    ) >>"$log" 2>&1
    touch "$work/.configured"
  fi

  say "building with $jobs jobs"
  nice cmake --build "$work/build" --parallel "$jobs" >>"$log" 2>&1
  rm -rf "$stage"
  DESTDIR=$stage cmake --install "$work/build" >>"$log" 2>&1

  # The stamp goes last, so a killed run never leaves a prefix that looks usable.
  touch "$stamp"
  trap - EXIT
  rm -rf "$work"
  say "done in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s; $(du -sh "$stage" | cut -f1)"
  printf '%s\n' "$prefix"
}

# Wrapped in a function so bash has read all of it before a long build, should the file change.
main "$@"
