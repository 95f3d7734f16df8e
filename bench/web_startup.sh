#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web edition's start-up and tap benchmark against a floor page, in
# Chromium on a throttled phone profile; about 2 minutes (add a round count).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-15}
bash scripts/web.sh --build >/dev/null
bash scripts/web-test-packages.sh

# The floor: one Greek label, served the same way from a folder of its own;
# and for taps, one button whose click writes one Greek word.
floor=build/web-floor
mkdir -p "$floor"
cat >"$floor/index.html" <<'HTML'
<!doctype html>
<html lang="el"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Δοσολογία</title></head><body><p>Δοσολογία φαρμάκων για παιδιά</p></body></html>
HTML
cat >"$floor/tap.html" <<'HTML'
<!doctype html>
<html lang="el"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Δοσολογία</title></head><body>
<button type="button" data-medicine="0" style="touch-action: manipulation; min-height: 44px">DEPON</button> <span id="dose"></span>
<script>document.querySelector('button').addEventListener('click', () => { document.getElementById('dose').textContent = 'Δόση'; });</script>
</body></html>
HTML

node web/serve.mjs --root=build/web --port=8082 >/dev/null &
site=$!
node web/serve.mjs --root="$floor" --port=8083 >/dev/null &
floor_server=$!
trap 'kill $site $floor_server' EXIT
for port in 8082 8083; do
  until curl -sf -o /dev/null "http://127.0.0.1:$port/"; do sleep 0.1; done
done
node bench/web_startup.mjs "$PWD" http://127.0.0.1:8082/ http://127.0.0.1:8083/ "$rounds"
