#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A release as the makers make it and a parent checks it: scripts/release.sh in a clone of this commit,
# without Windows, with throwaway keys. About a minute on 2 cores. Usage: release_test.sh [KEEP_DIR]
# (KEEP_DIR receives the release's .deb, for the package install test to install).
#
# It refuses an uncommitted tree and a version that is not the changelog's; the release is built
# a second time elsewhere and every file is the same; sha256sum -c and the signature check pass,
# and fail for one byte changed; the apt repository's index is signed by the same key.
set -euo pipefail
cd "$(dirname "$0")/../.."
keep=${1:-}
work=$(mktemp -d /var/tmp/dosologia-release-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Only what is committed: the clone is the release's tree.
clone=$work/dosologia
git clone -q --no-hardlinks "$PWD" "$clone"
git -C "$clone" config user.email test@example.org
git -C "$clone" config user.name test

# Each refusal: how the tree is changed, and the words that must say why.
refuses() {
  local name=$1 words=$2
  if (cd "$clone" && bash scripts/release.sh --without-windows) >"$work/refusal.log" 2>&1; then
    fail "$name: released anyway"
  # CMake wraps its messages: the words are looked for across lines.
  elif ! tr -s ' \n' '  ' <"$work/refusal.log" | grep -qF -- "$words"; then
    fail "$name: refused without saying why: $(tail -n 3 "$work/refusal.log")"
  else
    echo "ok: $name is refused"
  fi
}
echo '# a change' >>"$clone/README.md"
refuses "an uncommitted change" "not committed"
git -C "$clone" checkout -q README.md
echo 'scratch' >"$clone/scratch.txt"
refuses "an untracked file" "not committed"
rm "$clone/scratch.txt"
version=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["releases"][0]["version"])' "$clone/packaging/releases.json")
next=${version%.*}.$((${version##*.} + 1))
sed -i "s/^project(dosologia VERSION $version /project(dosologia VERSION $next /" "$clone/CMakeLists.txt"
git -C "$clone" commit -qam "version $next without its changelog entry"
refuses "version $next without its changelog entry" "the newest release is $version, and the project's version $next"
git -C "$clone" reset -q --hard HEAD~1

echo "== the release, built twice"
if ! (cd "$clone" && bash scripts/release.sh --without-windows --throwaway-keys --check-reproducible) >"$work/release.log" 2>&1; then
  grep -v '^\[' "$work/release.log" | tail -n 60
  fail "scripts/release.sh failed"
  exit 1
fi
grep -q '^reproducible: every file' "$work/release.log" || fail "the reproducibility check said nothing"
grep -q 'THROWAWAY' "$work/release.log" || fail "the release did not say its keys were throwaway"

dist=$clone/dist/$version
for file in "dosologia-$version.tar.gz" "dosologia_${version}_amd64.deb" "dosologia-web-$version.zip" "dosologia-$version.html" \
  RELEASE-NOTES.md SHA256SUMS SHA256SUMS.asc dosologia-archive-keyring.gpg; do
  [[ -s $dist/$file ]] || fail "dist/$version has no $file"
done
grep -q "^## $version " "$dist/RELEASE-NOTES.md" || fail "the release notes do not name $version"
# Every file but the checksums, the signature and the key is checksummed.
listed=$(awk '{print $2}' "$dist/SHA256SUMS" | LC_ALL=C sort)
present=$(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS ! -name SHA256SUMS.asc ! -name dosologia-archive-keyring.gpg -printf '%P\n' | LC_ALL=C sort)
[[ $listed == "$present" ]] || fail "SHA256SUMS lists $listed, the release holds $present"

# What a parent runs (docs/download.md), on the release as made and with one byte changed.
checks() {
  (cd "$dist" && sha256sum --quiet -c SHA256SUMS) >/dev/null 2>&1 && echo sums-ok || echo sums-bad
  (cd "$dist" && gpgv --keyring ./dosologia-archive-keyring.gpg SHA256SUMS.asc SHA256SUMS) >/dev/null 2>&1 && echo signature-ok || echo signature-bad
}
# FILE [OFFSET]: the middle byte, or OFFSET's. A hex digit becomes another one: sha256sum -c skips
# a line that no longer reads as a sum and still succeeds, so a changed sum must stay a sum.
flip_byte() {
  python3 - "$@" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
at = int(sys.argv[2]) if len(sys.argv) > 2 else len(data) // 2
digits = b'0123456789abcdef'
data[at] = digits[(digits.index(data[at]) + 1) % 16] if data[at] in digits else data[at] ^ 0x01
open(path, 'wb').write(data)
PY
}
[[ $(checks) == $'sums-ok\nsignature-ok' ]] || fail "the release as made does not check: $(checks | tr '\n' ' ')"
# In SHA256SUMS, the first digit of the first sum.
for changed in "dosologia_${version}_amd64.deb:sums-bad signature-ok" "dosologia-$version.html:sums-bad signature-ok" \
  "SHA256SUMS:sums-bad signature-bad"; do
  file=${changed%%:*}
  cp "$dist/$file" "$work/original"
  if [[ $file == SHA256SUMS ]]; then flip_byte "$dist/$file" 0; else flip_byte "$dist/$file"; fi
  seen=$(checks | tr '\n' ' ')
  [[ $seen == "${changed#*:} " ]] || fail "one byte changed in $file: $seen"
  cp "$work/original" "$dist/$file"
done
[[ $(checks) == $'sums-ok\nsignature-ok' ]] || fail "the release does not check once restored"

# The apt repository: its index signed by the release's key, the package in its pool.
gpgv --keyring "$dist/dosologia-archive-keyring.gpg" "$clone/dist/apt/dists/stable/InRelease" >/dev/null 2>&1 ||
  fail "the apt repository's InRelease is not signed by the release's key"
cmp -s "$dist/dosologia_${version}_amd64.deb" "$clone/dist/apt/pool/main/d/dosologia/dosologia_${version}_amd64.deb" ||
  fail "the apt repository does not hold the release's package"

if [[ -n $keep ]]; then
  mkdir -p "$keep"
  cp "$dist/dosologia_${version}_amd64.deb" "$keep/"
fi
if ((failures)); then
  echo "FAIL: $failures of the release's checks"
  exit 1
fi
echo "PASS: release $version refused when it should be, reproducible, checksummed and signed, with its apt repository"
