#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web edition's start-up and tap benchmark against a floor page, in
# Chromium on a throttled phone profile; about a minute on 2 cores (add a round count).
# With --against REVISION, the page as that commit builds it runs in the
# same rounds too (a few minutes more to build it), so that a change is
# measured against what came before it under the same load of the machine.
# With --cores LIST (taskset's list, as 0,1), the browser runs on those cores
# only: two of them are a cheap phone's share, and the project's machines'.
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/support/waits.sh
usage() {
  echo "usage: bash bench/web_startup.sh [ROUNDS] [--against REVISION] [--cores LIST]"
  echo "       (ROUNDS a whole number from 1; LIST as taskset takes it, as 0,1 or 2-3)"
}
rounds=15
against=
cores=()
while (($#)); do
  case $1 in
    --against)
      [[ -n ${2:-} ]] || { usage >&2; exit 2; }
      against=$2
      shift 2
      ;;
    --cores)
      [[ ${2:-} =~ ^[0-9]+(-[0-9]+)?(,[0-9]+(-[0-9]+)?)*$ ]] || { usage >&2; exit 2; }
      taskset -c "$2" true 2>/dev/null || { echo "--cores $2: not cores this machine has" >&2; exit 2; }
      cores=(taskset -c "$2")
      shift 2
      ;;
    --help) usage; exit 0 ;;
    *)
      [[ $1 =~ ^[1-9][0-9]*$ ]] || { usage >&2; exit 2; }
      rounds=$1
      shift
      ;;
  esac
done
if [[ -n $against ]]; then
  commit=$(git rev-parse --verify --quiet "$against^{commit}") ||
    { echo "$against: no such commit" >&2; exit 2; }
  # Its page must mark the moment a dose can be given, as this one does.
  git grep -q "performance.mark('dose-ready')" "$commit" -- web/app.js ||
    { echo "$against: its page does not mark 'dose-ready'; choose a later revision" >&2; exit 2; }
fi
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
# A second floor for the start: the label, and the page's dose module
# compiled from its head and made into an instance, which is all the module
# itself asks of a page before it can answer.
cp build/web/dose.*.wasm "$floor/dose.wasm"
cat >"$floor/module.html" <<'HTML'
<!doctype html>
<html lang="el"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Δοσολογία</title>
<script>
WebAssembly.compileStreaming(fetch('dose.wasm')).then((module) => {
  const imports = {};
  for (const { module: from, name } of WebAssembly.Module.imports(module)) (imports[from] ??= {})[name] = () => 0;
  new WebAssembly.Instance(module, imports);
  performance.mark('dose-ready');
});
</script></head><body><p>Δοσολογία φαρμάκων για παιδιά</p></body></html>
HTML

# Each server on a free port, so that a test or another benchmark running
# beside this one is no obstacle.
port_list=$(node tests/support/free-port.mjs 3)
read -r site_port floor_port reference_port <<<"${port_list//$'\n'/ }"
servers=()
site=http://127.0.0.1:$site_port/
floor_url=http://127.0.0.1:$floor_port/
served=("$site" "$floor_url")
trap 'kill "${servers[@]}" 2>/dev/null; [[ -z $against ]] || git worktree remove --force build/web-reference/tree' EXIT
node web/serve.mjs --root=build/web --port="$site_port" >/dev/null &
servers+=($!)
node web/serve.mjs --root="$floor" --port="$floor_port" >/dev/null &
servers+=($!)
reference=()
if [[ -n $against ]]; then
  # The reference is built by its own scripts, from a work tree of its own.
  rm -rf build/web-reference
  git worktree prune
  git worktree add --detach build/web-reference/tree "$commit" >/dev/null
  bash build/web-reference/tree/scripts/web.sh --build >/dev/null
  node web/serve.mjs --root=build/web-reference/tree/build/web --port="$reference_port" >/dev/null &
  servers+=($!)
  served+=("http://127.0.0.1:$reference_port/")
  reference=("http://127.0.0.1:$reference_port/" "$(git rev-parse --short "$commit")")
fi
for url in "${served[@]}"; do
  wait_for 30 "the server of $url" curl -sSf --max-time 2 -o /dev/null "$url"
done
"${cores[@]}" node bench/web_startup.mjs "$PWD" "$site" "$floor_url" "$rounds" "${reference[@]}"
