#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the package, installs it with apt into a throwaway Debian 12 root, starts it from its menu
# entry under Xvfb, checks the welcome window, purges it and checks nothing is left. 5-10 minutes.
# Needs root (debootstrap, chroot, mount) and Debian's mirror (DEBIAN_MIRROR to use another).
set -euo pipefail
cd "$(dirname "$0")/../.."
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
work=$PWD/build/package-install-test
mkdir -p "$work/debootstrap-cache"

echo "== build the package"
deb=$(bash scripts/package.sh --no-install | tail -n 1)
desktop=/$(dpkg-deb -c "$deb" | grep -o 'usr/share/applications/[^ ]*\.desktop$')
version=$(dpkg-deb -f "$deb" Version)

root=$(mktemp -d /var/tmp/package-install-root.XXXXXX)
chmod 755 "$root"  # its / must be open to the user and to apt's sandbox
cleanup() {
  for mount in dev/shm proc; do
    mountpoint -q "$root/$mount" && umount "$root/$mount"
  done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

echo "== debootstrap Debian 12 into $root"
# A second attempt rides out a mirror's passing hiccup; the cache keeps what came.
for attempt in 1 2; do
  if debootstrap --variant=minbase --cache-dir="$work/debootstrap-cache" bookworm "$root" "$mirror" \
    >"$work/debootstrap.log" 2>&1; then
    break
  fi
  tail -n 20 "$work/debootstrap.log"
  ((attempt == 1)) || exit 1
  echo "debootstrap failed; trying once more"
  rm -rf --one-file-system "${root:?}"/*
done
mount -t proc proc "$root/proc"
mount -t tmpfs tmpfs "$root/dev/shm"
in_root() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
apt_get() { in_root apt-get -o Acquire::Retries=5 -o Dpkg::Use-Pty=0 "$@"; }

echo "== the tools the check uses: Xvfb, xwd, a session bus, AT-SPI, gio"
{
  apt_get update -q
  apt_get install -y -q --no-install-recommends xvfb dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0 \
    libglib2.0-bin x11-apps
} >"$work/tools.log" 2>&1 || { tail -n 30 "$work/tools.log"; exit 1; }
in_root python3 -c 'import pyatspi'  # compiles its caches now, not during the check
in_root useradd --create-home parent

# Everything a package may leave behind; apt's and dpkg's own records, logs,
# caches and the user's home are not the package's to remove.
snapshot() {
  in_root find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp -o -path /var/tmp \
    -o -path /var/cache -o -path /var/log -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /home \) -prune \
    -o -print | LC_ALL=C sort
}
installed_packages() {
  in_root dpkg-query -W -f='${binary:Package} ${db:Status-Status}\n' | awk '$2 != "not-installed" {print $1}' \
    | LC_ALL=C sort
}
snapshot >"$work/before.txt"
installed_packages >"$work/packages-before.txt"

echo "== apt-get install $(basename "$deb")"
cp "$deb" "$root/tmp/"
cp tests/support/with_xvfb.sh tests/support/atspi_helpers.py tests/packaging/package_install_check.py "$root/tmp/"
# No recommended packages: the package's own Depends must be enough.
apt_get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >"$work/install.log" 2>&1 \
  || { tail -n 30 "$work/install.log"; exit 1; }
installed=$(in_root dpkg-query -W -f='${Version}' dosologia)
[[ $installed == "$version" ]] || { echo "FAIL: installed version $installed, built $version"; exit 1; }
in_root grep -q "<release version=\"$version\"" /usr/share/metainfo/"$(basename "$desktop" .desktop)".metainfo.xml \
  || { echo "FAIL: the metainfo does not name release $version"; exit 1; }

echo "== start it from $desktop under Xvfb, as the user 'parent'"
in_root runuser -u parent -- env HOME=/home/parent bash /tmp/with_xvfb.sh \
  dbus-run-session -- python3 /tmp/package_install_check.py "$desktop" /tmp/welcome.png
cp "$root/tmp/welcome.png" "$work/welcome.png"

echo "== purge it and its dependencies"
apt_get purge -y -q dosologia >"$work/purge.log" 2>&1
apt_get autoremove --purge -y -q >>"$work/purge.log" 2>&1
# apt keeps what a package that was already there recommends or names as an
# alternative; remove those too, so that what is left is the package's doing.
installed_packages >"$work/packages-after.txt"
kept=$(LC_ALL=C comm -13 "$work/packages-before.txt" "$work/packages-after.txt")
if [[ -n $kept ]]; then
  echo "apt's autoremove kept, for packages that were already there: ${kept//$'\n'/ }"
  # shellcheck disable=SC2086  # one word per package
  apt_get purge -y -q $kept >>"$work/purge.log" 2>&1
fi
snapshot >"$work/after.txt"
if ! diff "$work/before.txt" "$work/after.txt" >"$work/left-behind.txt"; then
  echo "FAIL: the purge left the file system changed (< gone, > left behind):"
  cat "$work/left-behind.txt"
  exit 1
fi
if in_root dpkg-query -W dosologia >/dev/null 2>&1; then
  echo "FAIL: dpkg still knows the package"
  exit 1
fi
echo "PASS: installed $version, the welcome window showed, the purge left nothing behind"
