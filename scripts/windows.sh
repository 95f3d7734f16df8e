#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program for Windows: a static Qt (once, cached outside the
# clone: about 5 1/2 minutes on 2 cores), then dosologia.exe, its portable
# copy and its installer, in build/windows/packaging/windows/ (or DIR's), in
# about 2 minutes. With --test it also runs the Windows tests under Wine on a
# private X server (about 2 minutes more).
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: bash scripts/windows.sh [--test | --program-only] [--build-dir=DIR]"; }
test=false
build=build/windows
# A release builds the program and its installer alone: no tests, no benchmarks.
only_program=()
for arg in "$@"; do
  case $arg in
    --test) test=true ;;
    --build-dir=?*) build=${arg#--build-dir=} ;;
    --program-only) only_program=(-DBUILD_TESTING=OFF -DDOSOLOGIA_BENCHMARKS=OFF) ;;
    --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
# Without tests built, --test would fail only after the whole build.
if $test && ((${#only_program[@]})); then usage >&2; exit 2; fi
source tests/support/step-times.sh
bash scripts/install-deps.sh --windows

echo "== Qt for Windows (static, from Debian's qt6-base source)"
qt_for_windows() { DOSOLOGIA_QT_WINDOWS_PREFIX=$(bash scripts/windows-qt.sh | tail -n 1); }
step "Qt for Windows" qt_for_windows
export DOSOLOGIA_QT_WINDOWS_PREFIX

echo "== picture-pixels for this machine: the pictures are decoded here"
picture_pixels() {
  cmake -S . -B build/host-tools -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DDOSOLOGIA_BENCHMARKS=OFF >/dev/null &&
    cmake --build build/host-tools --target picture-pixels
}
step picture-pixels picture_pixels
export DOSOLOGIA_PICTURE_PIXELS=$PWD/build/host-tools/assets/picture-pixels

echo "== the program, its tests, the portable .exe and the installer"
program() {
  cmake --preset windows -B "$build" "${only_program[@]}" >/dev/null &&
    cmake --build "$build" &&
    cmake --build "$build" --target portable installer
}
step "the Windows build" program
ls -l "$build"/packaging/windows/*.exe

if $test; then
  echo "== the Windows tests under Wine"
  step "the tests under Wine" tests/support/with_xvfb.sh ctest --test-dir "$build" --output-on-failure --no-tests=error
fi
step_times_report
