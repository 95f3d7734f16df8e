#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing need on Debian 12, as root,
# and with --windows (or --web, --release) what building for Windows (or the
# web edition, a release) needs too; with --only PACKAGE..., just those packages.
# Idempotent, and silent when nothing is missing (then under a second).
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev libdbus-1-dev
  # the Debian package: its flags, its library dependencies, its checks, its install test
  dpkg-dev lintian debootstrap
  # the signed apt repository (scripts/apt-repository.sh), which the install test serves and waits for
  apt-utils gpg gpg-agent curl
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils python3 locales
  # a window manager, for frames and focus as a desktop gives them
  openbox
  # the start-up benchmark: real input and the screen's damage on X
  libx11-dev libxtst-dev libxdamage-dev
  # driving the program through its accessibility tree
  at-spi2-core dbus-daemon python3-gi python3-pyatspi gir1.2-atspi-2.0
  # checking what a distribution reads: menu entry, AppStream data, manual pages
  desktop-file-utils appstream man-db file
  # the screen reader whose speech an end-to-end test checks
  orca
  # fonts that stand in for the layout's families and cover Greek
  fonts-comfortaa fonts-urw-base35 fonts-open-sans fonts-dejavu-core fontconfig
  # the last resort: its condensed faces fit the layout's boxes
  fonts-dejavu-extra
)

usage() { echo "usage: bash scripts/install-deps.sh [--windows | --web | --release | --only PACKAGE...]"; }
refuse() { echo "install-deps.sh: $*" >&2; usage >&2; exit 2; }
only=false
edition=
case $#:${1:-} in
  0:) ;;
  *:--only)
    only=true
    shift
    packages=("$@")
    ;;
  *:--windows | *:--web | *:--release)
    edition=$1
    (($# == 1)) || refuse "$1 takes nothing after it, not: ${*:2}"
    ;;
  1:--help) usage; exit 0 ;;
  *) refuse "unknown option: '$1'" ;;
esac

# With --windows: what building for Windows and testing it under Wine need
# besides (scripts/windows.sh; the Qt build adds its own).
if [[ $edition == --windows ]]; then
  packages+=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
    nsis icoutils osslsigncode openssl
    wine wine64 imagemagick
  )
fi

# With --web: what the web edition needs (scripts/web.sh): the compiler to
# WebAssembly, Node to run its tests and build the site, the icon renderer,
# the browsers the tests drive (WebKit and Firefox under Xvfb, WebKit's
# window focused by xdotool), and curl, with which the web benchmark waits
# for its servers.
if [[ $edition == --web ]]; then
  packages+=(emscripten librsvg2-bin webp chromium webkit2gtk-driver firefox-esr xvfb xdotool curl)
  # the web servers whose headers tests/web/hosts.test.mjs checks
  packages+=(apache2 nginx)
  # A Node that brings its own npm (as NodeSource's does) stands in for
  # Debian's two packages.
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    packages+=(nodejs npm)
  fi
fi

# With --release: signing and checking a release (scripts/release.sh): its
# key, the apt repository's indexes, and diffoscope for what differs.
if [[ $edition == --release ]]; then
  packages+=(git gnupg gpgv apt-utils diffoscope-minimal)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages: ${missing[*]}; run this script as root to install them." >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

$only && exit 0

# The tests read and write numbers under a Greek locale.
if ! locale -a 2>/dev/null | grep -qi '^el_GR\.utf-\?8$'; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "The el_GR.UTF-8 locale is missing; run this script as root to generate it." >&2
    exit 1
  fi
  echo "Generating the el_GR.UTF-8 locale"
  sed -i 's/^# *\(el_GR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^el_GR.UTF-8 UTF-8' /etc/locale.gen || echo 'el_GR.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen >/dev/null
fi
