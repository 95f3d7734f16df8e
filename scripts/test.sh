#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then builds and runs every test: the developer
# build, the sanitizer build with its short fuzz run, a plain Clang build
# (built only, so that it keeps linking), the web edition (its dose tests
# under Node, its browser tests in Chromium) and the package install test.
# About 16 minutes on 2 cores.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

status=0
# Each workflow configures, builds and tests one preset (CMakePresets.json).
for workflow in dev asan clang; do
  echo "== $workflow"
  cmake --workflow --preset "$workflow" || status=1
done

echo "== the web edition: the dose code under Node, then the page in Chromium"
bash scripts/web.sh --test || status=1

echo "== the Debian package: lintian, install into a throwaway Debian 12, start, purge"
bash tests/packaging/package_install_test.sh || status=1
exit $status
