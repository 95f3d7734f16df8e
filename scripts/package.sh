#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with Debian's compiler flags, checks it with
# lintian, then installs it with apt. About 30 seconds on 2 cores before apt's install.
# Usage: bash scripts/package.sh [--no-install] [--build-dir=DIR]   (prints the package's path last)
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: bash scripts/package.sh [--no-install] [--build-dir=DIR]"; }
install=yes
build=build/package
for arg in "$@"; do
  case $arg in
    --no-install) install=no ;;
    --build-dir=?*) build=${arg#--build-dir=} ;;
    --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
[[ $build == /* ]] || build=$PWD/$build
bash scripts/install-deps.sh

# The flags every Debian package is built with: hardening, reproducible paths.
# Build type None, as Debian's own tools use, keeps their -O2 -g as they are.
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
rm -rf "$build"
CXXFLAGS=$cxxflags LDFLAGS=$ldflags cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DDOSOLOGIA_WERROR=ON \
  -DBUILD_TESTING=OFF -DDOSOLOGIA_BENCHMARKS=OFF >/dev/null
# What the build stamps (the package's file times among them) is the
# release's date, not the build machine's clock.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(sed -n 's/^epoch=//p' "$build/generated/releases/release.env")}
export SOURCE_DATE_EPOCH
cmake --build "$build" -j2
# The package's own archive takes its members' modes from the umask.
(cd "$build" && umask 022 && cpack -G DEB >/dev/null)
deb=$(ls "$build"/*.deb)

echo "== lintian"
lintian --fail-on error,warning --info "$deb"

if [[ $install == yes ]]; then
  echo "== apt-get install $deb"
  DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"
fi
echo "$deb"
