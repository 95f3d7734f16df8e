#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then builds and runs every test: the developer
# build, the sanitizer build with its short fuzz run, and the package install test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

status=0
for preset in dev asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "== $preset: tests"
  ctest --preset "$preset" || status=1
done

echo "== the Debian package: lintian, install into a throwaway Debian 12, start, purge"
bash scripts/package-install-test.sh || status=1
exit $status
