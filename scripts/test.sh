#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then builds and runs every test: the developer
# build, the sanitizer build with its short fuzz run, a plain Clang build of
# the program, its tools and benchmarks (built only, so that they keep linking),
# the web edition (its dose tests under Node, its browser tests in Chromium,
# WebKit and Firefox, behind Apache and nginx), the release (built twice to
# compare) and the package install test; takes no arguments. About 10 minutes
# on 2 cores, 6 when run again (docs/testing.md); each step's seconds are
# printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: bash scripts/test.sh"; }
if [[ $* == --help ]]; then usage; exit 0; fi
(($# == 0)) || { usage >&2; exit 2; }
source tests/support/step-times.sh
step deps bash scripts/install-deps.sh

status=0
# Each workflow configures, builds and tests one preset (CMakePresets.json).
for workflow in dev asan clang; do
  echo "== $workflow"
  step "$workflow" cmake --workflow --preset "$workflow" || status=1
done

echo "== the web edition: the dose code under Node, then the page in Chromium, WebKit and Firefox, and behind Apache and nginx"
step web bash scripts/web.sh --test || status=1

echo "== the release: refusals, built twice to compare, checksums, signature and apt repository"
release_deb=build/release-test
rm -rf "$release_deb"
step release bash tests/packaging/release_test.sh "$release_deb" || status=1

echo "== the Debian package: install into a throwaway Debian 12, start, upgrade through apt, purge"
# The release's package, checked by lintian as it was built; built anew if the release failed.
shopt -s nullglob
release_debs=("$release_deb"/*.deb)
shopt -u nullglob
step package bash tests/packaging/package_install_test.sh "${release_debs[@]}" || status=1
step_times_report
exit $status
