#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every script in scripts/ and bench/ refuses an argument it does not take (usage on stderr, exit
# status 2) and answers --help before it installs, builds or fetches anything; what its callers
# pass it gets past the check to its first step. A few seconds; no root, network or display.
#
# The scripts run from a copy of the tree, with every program that installs, builds or fetches
# replaced by one that notes its call and fails: a script that starts working leaves a note.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir -p "$tree/tests/web" "$work/bin" "$work/home" "$work/gnupg"
cp -r "$source/scripts" "$source/bench" "$tree/"
cp -r "$source/tests/support" "$tree/tests/"
calls=$work/calls
for tool in apt-get apt-cache dpkg-query dpkg-buildflags cmake ctest cpack ninja make emcc node npm npx \
  git gpg lintian wine wineserver Xvfb dbus-run-session curl; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$tool" "$calls" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
export PATH=$work/bin:$PATH HOME=$work/home XDG_CACHE_HOME=$work/home/.cache DOSOLOGIA_CACHE=$work/home/.cache
# The scripts run here time their steps into a table of their own, not into that of a CI run around this test.
unset DOSOLOGIA_STEP_TIMES

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# Runs SCRIPT ARGS... in the copy: its status, stdout, stderr and the calls it made.
run() {
  local script=$1
  shift
  : >"$calls"
  find "$tree" "$work/home" -printf '%P %s %T@\n' | LC_ALL=C sort >"$work/before"
  status=0
  (cd "$work" && bash "$tree/$script" "$@") >"$work/out" 2>"$work/err" </dev/null || status=$?
  find "$tree" "$work/home" -printf '%P %s %T@\n' | LC_ALL=C sort >"$work/after"
}
said() { tr '\n' ' ' <"$1" | head -c 300; }
usage_in() {  # FILE SCRIPT: a line "usage: bash SCRIPT ..."
  grep -qE "^usage: bash ${2//./[.]}( |$)" "$1"
}
# Nothing was called, and nothing in the copy or the home was made or changed.
did_nothing() {
  if [[ -s $calls ]]; then
    fail "$1: went on to work: $(said "$calls")"
  elif ! cmp -s "$work/before" "$work/after"; then
    fail "$1: changed files: $(diff "$work/before" "$work/after" | grep '^[<>]' | head -n 3 | tr '\n' ' ')"
  else
    return 0
  fi
  return 1
}

refuses() {  # SCRIPT ARGS...
  local what="$*"
  run "$@"
  if ((status != 2)); then
    fail "$what: exit status $status, not 2 (stderr: $(said "$work/err"))"
  elif ! usage_in "$work/err" "$1"; then
    fail "$what: no usage on stderr (stderr: $(said "$work/err"))"
  elif [[ -s $work/out ]]; then
    fail "$what: wrote on stdout: $(said "$work/out")"
  elif did_nothing "$what"; then
    echo "ok: $what is refused"
  fi
}

# Past the check to the first step: no usage, and a call to one of the programs above.
accepts() {  # SCRIPT ARGS...
  local what="$*"
  run "$@"
  if usage_in "$work/err" "$1"; then
    fail "$what: refused (status $status): $(said "$work/err")"
  elif [[ ! -s $calls ]]; then
    fail "$what: stopped before its first step (status $status): $(said "$work/err")"
  else
    echo "ok: $what goes on to $(head -n 1 "$calls" | cut -d ' ' -f 1)"
  fi
}

scripts=()
for script in "$tree"/scripts/*.sh "$tree"/bench/*.sh; do scripts+=("${script#"$tree"/}"); done
for script in "${scripts[@]}"; do
  refuses "$script" --no-such-option
  run "$script" --help
  if ((status != 0)) || ! usage_in "$work/out" "$script"; then
    fail "$script --help: status $status, stdout: $(said "$work/out")"
  elif did_nothing "$script --help"; then
    echo "ok: $script --help"
  fi
done

# What each one took too much of before, or takes only in a certain form.
refuses scripts/run.sh ''
refuses scripts/fuzz.sh ''
refuses scripts/fuzz.sh 60 60
refuses scripts/soak.sh 60 1 2
refuses scripts/soak.sh sixty
refuses scripts/screenshots.sh --windows --windows
refuses scripts/web.sh ''
refuses scripts/web.sh --build --test
refuses scripts/install-deps.sh ''
refuses scripts/install-deps.sh --web --windows
refuses scripts/package.sh --build-dir=
refuses scripts/windows.sh --test --program-only
refuses scripts/apt-repository.sh "$work/apt"
refuses scripts/apt-repository.sh "$work/apt" --force
refuses scripts/apt-repository.sh --throwaway-key
refuses scripts/release.sh --unsigned-into=
refuses bench/startup.sh --rounds
refuses bench/startup.sh --rounds 0
refuses bench/startup.sh --floor /bin/true
refuses bench/web_startup.sh --against
refuses bench/web_startup.sh 0
refuses bench/web_startup.sh --cores
refuses bench/web_startup.sh --cores all
refuses bench/wine_startup.sh 15 15

# What the README, the docs and the scripts themselves pass.
accepts scripts/run.sh
accepts scripts/test.sh
accepts scripts/orca-speech.sh
accepts scripts/fuzz.sh 600
accepts scripts/soak.sh 3600
accepts scripts/soak.sh 600 1234567
accepts scripts/screenshots.sh
accepts scripts/screenshots.sh --windows
accepts scripts/web.sh
accepts scripts/web.sh --build
accepts scripts/web.sh --test
accepts scripts/web-test-packages.sh
accepts scripts/install-deps.sh
accepts scripts/install-deps.sh --windows
accepts scripts/install-deps.sh --web
accepts scripts/install-deps.sh --release
accepts scripts/install-deps.sh --only cmake ninja-build
accepts scripts/package.sh
accepts scripts/package.sh --no-install --build-dir="$work/package"
accepts scripts/windows-qt.sh
accepts scripts/windows.sh
accepts scripts/windows.sh --test
accepts scripts/windows.sh --program-only --build-dir="$work/windows"
accepts scripts/release.sh --throwaway-keys --without-windows --check-reproducible
accepts scripts/release.sh --without-windows --unsigned-into="$work/again"
accepts scripts/apt-repository.sh --throwaway-key "$work/key"
DOSOLOGIA_APT_GNUPGHOME=$work/gnupg accepts scripts/apt-repository.sh "$work/apt" a.deb b.deb
accepts bench/startup.sh
accepts bench/startup.sh --rounds 15
accepts bench/startup.sh --rounds 15 --delay-ms 50
accepts bench/web_startup.sh
accepts bench/web_startup.sh 25 --against HEAD~1
accepts bench/web_startup.sh --cores 0 15

# The Windows benchmark stops, saying why, without a Windows build and with one
# that has no benchmarks; with one, it goes on.
windows_build() {  # BENCHMARKS
  mkdir -p "$tree/build/windows/packaging/windows"
  echo "DOSOLOGIA_BENCHMARKS:BOOL=$1" >"$tree/build/windows/CMakeCache.txt"
  touch "$tree/build/windows/packaging/windows/dosologia-1.0.0-portable.exe"
}
stops() {  # WHAT WORDS SCRIPT ARGS...
  local what=$1 words=$2
  shift 2
  run "$@"
  if ((status == 0)); then
    fail "$what: went on"
  elif ! grep -qF -- "$words" "$work/err" || ! grep -qF 'bash scripts/windows.sh' "$work/err"; then
    fail "$what: did not say why: $(said "$work/err")"
  elif did_nothing "$what"; then
    echo "ok: $what stops, saying why"
  fi
}
stops "bench/wine_startup.sh without a Windows build" "no build/windows/packaging/windows/" bench/wine_startup.sh
windows_build OFF
stops "bench/wine_startup.sh after --program-only" "--program-only" bench/wine_startup.sh 15
windows_build ON
accepts bench/wine_startup.sh 15

((failures == 0)) || { echo "$failures failed"; exit 1; }
