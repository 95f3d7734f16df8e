#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine, in a Wine prefix of the project's own
# (made on first use, about 20 s), with Wine's own messages silenced. CTest
# uses it to run the Windows build's tests. DOSOLOGIA_WINEPREFIX moves the prefix.
set -euo pipefail
export WINEPREFIX=${DOSOLOGIA_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/dosologia/wine-tests}
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or browser engine to offer to install.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/.dosologia-ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Tests started side by side make the prefix once.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/.dosologia-ready" ]; then
    rm -rf "$WINEPREFIX"
    wineboot --init >/dev/null 2>&1
    # Debian's Wine makes a Windows 7 by default; the program is for Windows 10 and later.
    wine winecfg /v win10 >/dev/null 2>&1
    wineserver --wait
    touch "$WINEPREFIX/.dosologia-ready"
  fi
  flock -u 9
fi
exec wine "$@"
