#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web edition into build/web/ and serves it on http://127.0.0.1:8080
# until stopped; --build only builds, --test also runs its browser tests.
# About 20 seconds the first time on 2 cores (the dose tests under Node included), 2 seconds after.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=serve
usage() { echo "usage: bash scripts/web.sh [--build | --test]"; }
# At most one argument: the count before the colon.
case $#:${1:-} in
  0:) ;;
  1:--build) mode=build ;;
  1:--test) mode=test ;;
  1:--help) usage; exit 0 ;;
  *) usage >&2; exit 2 ;;
esac

bash scripts/install-deps.sh --web
# The browser tests' packages, as package-lock.json pins them; no browser is
# downloaded: the tests use Debian's Chromium, WebKitGTK and Firefox ESR.
if [[ $mode == test ]]; then bash scripts/web-test-packages.sh; fi

export NODE_PATH=/usr/share/nodejs  # where emcc finds Debian's acorn
cmake --preset wasm >/dev/null
cmake --build --preset wasm

case $mode in
  build) ;;
  test)
    # The dose code's own tests under Node need the native dose-table to
    # compare with (the dev preset), built from the sources as they are now:
    # nothing to do when it is up to date.
    cmake --preset dev >/dev/null
    cmake --build --preset dev --target dose-table
    status=0
    ctest --preset wasm || status=1
    (cd tests/web && DOSE_TABLE="$PWD/../../build/dev/tools/dose-table" npx playwright test) || status=1
    # What Apache and nginx send with the site, with the shipped rules.
    (cd tests/web && node --test hosts.test.mjs) || status=1
    # The family's record's code, read as the page's plain script.
    (cd tests/web && node --test share.test.mjs) || status=1
    # The same flows in WebKit (WebKitGTK) and Firefox ESR.
    (cd tests/web && DOSE_TABLE="$PWD/../../build/dev/tools/dose-table" node --test engines/) || status=1
    exit $status
    ;;
  serve) exec node web/serve.mjs --root=build/web --port=8080 ;;
esac
