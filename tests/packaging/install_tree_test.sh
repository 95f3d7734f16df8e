#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a scratch prefix and checks what a distribution reads
# there: manual pages, menu entry, AppStream metadata, icons. Takes seconds.
# Usage: install_tree_test.sh BUILD_DIR NAME VERSION APP_ID
set -euo pipefail
build=$1 name=$2 version=$3 app_id=$4
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$root/usr" >/dev/null
share=$root/usr/share

# In English and in Greek.
for program in "$root"/usr/bin/*; do
  for section in man1 el/man1; do
    page=$share/man/$section/$(basename "$program").1.gz
    if [[ ! -f $page ]]; then
      fail "$(basename "$program") has no manual page in $section"
      continue
    fi
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || true)
    [[ -z $warnings ]] || fail "$page: $warnings"
    zcat "$page" | grep -q "^\.TH .*\"$name $version\"" || fail "$page does not carry version $version"
  done
done
# man finds the Greek page by the language asked for.
greek=$(MANPATH=$share/man LC_ALL=C.UTF-8 MANWIDTH=80 man -L el "$name" 2>/dev/null | grep -c 'ΠΕΡΙΓΡΑΦΗ' || true)
[[ $greek -ge 1 ]] || fail "man -L el $name does not show the Greek page"
[[ -x $root/usr/bin/$name && -x $root/usr/bin/dose-table ]] || fail "the programs are not installed"

desktop=$share/applications/$app_id.desktop
if [[ -f $desktop ]]; then
  out=$(desktop-file-validate "$desktop" 2>&1) || true
  [[ -z $out ]] || fail "desktop-file-validate: $out"
else
  fail "no $desktop"
fi

metainfo=$share/metainfo/$app_id.metainfo.xml
if [[ -f $metainfo ]]; then
  appstreamcli validate --no-net --pedantic "$metainfo" >"$root/validate.log" 2>&1 \
    || fail "appstreamcli validate: $(cat "$root/validate.log")"
  appstreamcli validate-tree --no-net "$root" >"$root/validate-tree.log" 2>&1 \
    || fail "appstreamcli validate-tree: $(cat "$root/validate-tree.log")"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "$metainfo has no release $version"
else
  fail "no $metainfo"
fi

for size in 16 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x$size/apps/$app_id.png
  if [[ ! -f $icon ]]; then
    fail "no $icon"
  elif ! file -b "$icon" | grep -q "PNG image data, $size x $size"; then
    fail "$icon is $(file -b "$icon")"
  fi
done
[[ -f $share/icons/hicolor/scalable/apps/$app_id.svg ]] || fail "no scalable icon"
for doc in copyright changelog.gz; do
  [[ -f $share/doc/$name/$doc ]] || fail "no $doc"
done

((failures == 0)) && echo "the install tree is complete"
exit $((failures > 0))
