#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds a static Qt 6.4.2 for 64-bit Windows with MinGW-w64, from Debian's qtbase source.
# Cold: ~30 min on 2 idle cores (45 on busy ones); cached outside the clone, reruns take a second.
#
# Runs as root on Debian 12 (it installs what is missing with apt-get). The last line of stdout is
# the install prefix:  QT_WIN=$(bash scripts/windows-qt.sh | tail -1)
# DOSOLOGIA_CACHE moves the cache (default: ${XDG_CACHE_HOME:-~/.cache}/dosologia).
set -euo pipefail

qt_version=6.4.2
jobs=$(nproc)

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
)

cache_root=${DOSOLOGIA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dosologia}

say() { printf 'windows-qt: %s\n' "$*" >&2; }

# Changes to Qt's source on top of Debian's patches; none are needed with the options above.
apply_patches() {
  :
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
  local missing=() package
  for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  ((${#missing[@]})) || return 0
  if [[ $(id -u) -ne 0 ]]; then
    say "missing packages: ${missing[*]}; run this script as root to install them"
    exit 1
  fi
  say "installing: ${missing[*]}"
  apt-get -o DPkg::Lock::Timeout=900 update -qq >&2
  apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Adds deb-src lines mirroring the deb lines apt already uses, unless Debian's source is
# already reachable. Deriving them keeps whatever mirror, suites and key the machine trusts.
enable_sources() {
  if [[ -n $(apt-cache showsrc --only-source qt6-base 2>/dev/null) ]]; then
    return 0
  fi
  local file
  shopt -s nullglob
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ $(basename "$file") == dosologia-deb-src.sources ]] && continue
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
  done >/etc/apt/sources.list.d/dosologia-deb-src.sources
  local lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list)
  shopt -u nullglob
  for file in "${lists[@]}"; do
    [[ -f $file && $(basename "$file") != dosologia-deb-src.list ]] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file"
  done >/etc/apt/sources.list.d/dosologia-deb-src.list
  local added
  for added in /etc/apt/sources.list.d/dosologia-deb-src.{sources,list}; do
    [[ -s $added ]] || rm -f "$added"
  done
  say "added deb-src entries beside the deb ones; updating apt"
  apt-get -o DPkg::Lock::Timeout=900 update -qq >>"$log" 2>&1
  if [[ -z $(apt-cache showsrc --only-source qt6-base 2>/dev/null) ]]; then
    say "apt still finds no source for qt6-base after adding deb-src entries"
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

  # The host tools must be the very Qt that is built, so Debian's revision is part of the key too.
  local source_version
  source_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
  if [[ $source_version != "$qt_version"+* ]]; then
    say "qt6-base-dev is $source_version, not $qt_version"
    exit 1
  fi

  local key hash
  key=$(
    printf '%s\n' "$source_version" "${configure_options[@]}" "$qt_toolchain"
    declare -f apply_patches
  )
  hash=$(sha256sum <<<"$key" | cut -c1-12)
  prefix=$cache_root/qt-$qt_version-mingw-$hash
  log=$prefix.log
  local stamp=$prefix/.dosologia-complete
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
  : >"$log"
  say "building Qt $qt_version for Windows into $prefix (log: $log)"

  enable_sources

  # Nothing half-made is reused: not a killed run's prefix, nor the trees of any earlier build
  # (only one builds at a time). The downloaded source files of this key are kept.
  local old
  for old in "$cache_root"/work-*; do
    [[ $old == "$work" ]] || rm -rf "$old"
  done
  mkdir -p "$work"
  find "$work" -mindepth 1 -maxdepth 1 -type d -exec rm -rf {} +
  rm -rf "$prefix"

  say "fetching Debian's qt6-base $source_version source"
  (cd "$work" && apt-get source -qq --only-source "qt6-base=$source_version") >>"$log" 2>&1
  local src
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
  if [[ -z $src || ! -x $src/configure ]]; then
    say "found no unpacked source in $work"
    exit 1
  fi
  (cd "$src" && apply_patches) >>"$log" 2>&1

  printf '%s' "$qt_toolchain" >"$work/mingw-w64-toolchain.cmake"
  mkdir -p "$work/build"
  say "configuring"
  (
    cd "$work/build"
    "$src/configure" -prefix "$prefix" "${configure_options[@]}" -- \
      -DCMAKE_TOOLCHAIN_FILE="$work/mingw-w64-toolchain.cmake" \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  ) >>"$log" 2>&1

  say "building with $jobs jobs"
  nice cmake --build "$work/build" --parallel "$jobs" >>"$log" 2>&1
  cmake --install "$work/build" >>"$log" 2>&1

  # The stamp goes last, so a killed run never leaves a prefix that looks usable.
  touch "$stamp"
  trap - EXIT
  rm -rf "$work"
  say "done in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s; $(du -sh "$prefix" | cut -f1)"
  printf '%s\n' "$prefix"
}

# Wrapped in a function so bash has read all of it before a long build, should the file change.
main "$@"
