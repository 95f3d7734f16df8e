#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the package, installs it with apt into a throwaway Debian 12 root, starts it from its menu
# entry under Xvfb, checks the welcome window, purges it and checks nothing is left; then installs it
# again from a signed apt repository served on 127.0.0.1, upgrades it to the next version published
# there, checks that forged repositories are refused, and purges it again. 5-10 minutes.
# Needs root (debootstrap, chroot, mount) and Debian's mirror (DEBIAN_MIRROR to use another).
# Usage: package_install_test.sh [DEB]   (without DEB, it builds the package with scripts/package.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/support/waits.sh
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
work=$PWD/build/package-install-test
mkdir -p "$work/debootstrap-cache"

echo "== build the package"
# A package already built (the release test's) is taken as it is.
if [[ -n ${1:-} ]]; then
  deb=$(realpath "$1")
else
  deb=$(bash scripts/package.sh --no-install | tail -n 1)
fi
desktop=/$(dpkg-deb -c "$deb" | grep -o 'usr/share/applications/[^ ]*\.desktop$')
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
metainfo=/usr/share/metainfo/$(basename "$desktop" .desktop).metainfo.xml
[[ $version =~ ^([0-9]+\.[0-9]+)\.([0-9]+)$ ]] || { echo "FAIL: version $version is not MAJOR.MINOR.PATCH"; exit 1; }
next=${BASH_REMATCH[1]}.$((BASH_REMATCH[2] + 1))
forged=${BASH_REMATCH[1]}.$((BASH_REMATCH[2] + 2))

# Throwaway signing keys, repositories and repacked packages.
scratch=$(mktemp -d)
keys=$scratch/keys
repo=$scratch/repository
root=$(mktemp -d /var/tmp/package-install-root.XXXXXX)
chmod 755 "$root"  # its / must be open to the user and to apt's sandbox
server=
cleanup() {
  [[ -z $server ]] || kill "$server" 2>/dev/null || true
  for home in "$keys"/*/; do
    if [[ -d $home ]]; then  # their agents, and where those kept their sockets
      gpgconf --homedir "$home" --kill all 2>/dev/null || true
      gpgconf --homedir "$home" --remove-socketdir 2>/dev/null || true
    fi
  done
  rm -rf "$scratch"
  for mount in dev/shm proc; do
    mountpoint -q "$root/$mount" && umount "$root/$mount"
  done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

# The package's next versions, made from the built one without building again: the control file,
# the release the metainfo names and a new top entry in the changelog say the new version.
repack() {
  local new=$1 out=$2 tree
  tree=$(mktemp -d "$scratch/repack.XXXXXX")
  dpkg-deb -R "$deb" "$tree"
  sed -i "s/^Version: .*/Version: $new/" "$tree/DEBIAN/control"
  sed -i "0,/<release version=\"$version\"/s//<release version=\"$new\"/" "$tree$metainfo"
  local changelog=$tree/usr/share/doc/dosologia/changelog.gz trailer
  trailer=$(zcat "$changelog" | awk '/^ -- / && !seen {print; seen = 1}')
  { printf 'dosologia (%s) stable; urgency=medium\n\n  * The same program, repackaged.\n\n%s\n\n' "$new" "$trailer"
    zcat "$changelog"; } | gzip -9 -n >"$changelog.new"
  mv "$changelog.new" "$changelog"
  (cd "$tree" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | LC_ALL=C sort -z | xargs -0 md5sum) \
    >"$tree/DEBIAN/md5sums"
  dpkg-deb --root-owner-group -Zxz -b "$tree" "$out" >/dev/null
  rm -rf "$tree"
}
deb_next=$scratch/dosologia_${next}_$arch.deb
deb_forged=$scratch/dosologia_${forged}_$arch.deb
repack "$next" "$deb_next"
repack "$forged" "$deb_forged"

echo "== the apt repository script: what it refuses, what it writes, the same output for the same packages"
bash scripts/apt-repository.sh --throwaway-key "$keys/real" >/dev/null
bash scripts/apt-repository.sh --throwaway-key "$keys/intruder" >/dev/null
publish() {  # REPO_DIR DEB...: add packages to a repository signed with KEY_HOME (default: the real key)
  DOSOLOGIA_APT_GNUPGHOME=${KEY_HOME:-$keys/real} bash scripts/apt-repository.sh "$@" >>"$work/repository.log"
}
: >"$work/repository.log"
publish "$repo" "$deb"
# A different build under a published version, and a file that is not a package.
mkdir -p "$scratch/rebuilt/DEBIAN"
printf '%s\n' "Package: dosologia" "Version: $version" "Architecture: $arch" "Maintainer: Nobody <nobody@example.org>" \
  "Description: another build of the same version" >"$scratch/rebuilt/DEBIAN/control"
dpkg-deb --root-owner-group -b "$scratch/rebuilt" "$scratch/rebuilt.deb" >/dev/null
cp README.md "$scratch/not-a-package.deb"
refused() {  # WORDS COMMAND...: the command fails, and its message says WORDS
  local words=$1 said
  shift
  if said=$("$@" 2>&1); then
    echo "FAIL: the repository script accepted: $*"
    exit 1
  fi
  [[ $said == *"$words"* ]] || { echo "FAIL: '$*' said '$said', not '$words'"; exit 1; }
}
refused "no signing key" env -u DOSOLOGIA_APT_GNUPGHOME bash scripts/apt-repository.sh "$repo" "$deb_next"
refused "already in the repository" publish "$repo" "$scratch/rebuilt.deb"
refused "not a Debian package" publish "$repo" "$deb_next" "$scratch/not-a-package.deb"
refused "usage:" publish --unsigned "$repo" "$deb_next"
SOURCE_DATE_EPOCH=4102444800 refused "in the future" publish "$repo" "$deb_next"
# Each refusal left the repository as it was.
packages=$repo/dists/stable/main/binary-$arch/Packages
[[ $(grep '^Version:' "$packages") == "Version: $version" ]] \
  || { echo "FAIL: a refusal changed the index:"; cat "$packages"; exit 1; }
[[ $(find "$repo/pool" -name '*.deb' -printf '%f\n') == "dosologia_${version}_$arch.deb" ]] \
  || { echo "FAIL: a refusal changed the pool"; exit 1; }

release=$repo/dists/stable/Release
for field in "Origin: dosologia" "Label: dosologia" "Suite: stable" "Codename: stable" "Components: main" \
  "Architectures: $arch"; do
  grep -qx "$field" "$release" || { echo "FAIL: the Release file lacks '$field':"; cat "$release"; exit 1; }
done
if grep -Eq '^(MD5Sum|SHA1):' "$release" || ! grep -qx 'SHA256:' "$release" \
  || [[ $(sed -n 2p "$repo/dists/stable/InRelease") != "Hash: SHA512" ]]; then
  echo "FAIL: the repository's hashes or signature are not SHA-256 or better"
  exit 1
fi

# The same packages give the same indexes, whatever the order they came in; every version stays.
export SOURCE_DATE_EPOCH=1767225600
publish "$scratch/same-a" "$deb"
publish "$scratch/same-a" "$deb_next"
publish "$scratch/same-b" "$deb_next"
publish "$scratch/same-b" "$deb"
publish "$scratch/same-c" "$deb_next" "$deb"
unset SOURCE_DATE_EPOCH  # the served repository is dated now, as apt expects
for name in b c; do
  for file in dists/stable/Release "dists/stable/main/binary-$arch/Packages.gz" dosologia-archive-keyring.gpg; do
    cmp -s "$scratch/same-a/$file" "$scratch/same-$name/$file" \
      || { echo "FAIL: $file differs between repositories made from the same packages"; exit 1; }
  done
done
grep -qx 'Date: Thu, 01 Jan 2026 00:00:00 UTC' "$scratch/same-a/dists/stable/Release" \
  || { echo "FAIL: the Release file's date is not SOURCE_DATE_EPOCH's"; exit 1; }
[[ $(grep '^Version:' "$scratch/same-a/dists/stable/main/binary-$arch/Packages" | LC_ALL=C sort) \
  == "Version: $version"$'\n'"Version: $next" ]] || { echo "FAIL: adding $next dropped $version"; exit 1; }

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
  # shellcheck disable=SC2016  # dpkg-query's own field syntax
  in_root dpkg-query -W -f='${binary:Package} ${db:Status-Status}\n' | awk '$2 != "not-installed" {print $1}' \
    | LC_ALL=C sort
}
snapshot >"$work/before.txt"
installed_packages >"$work/packages-before.txt"

# The installed version, and the release its metainfo names, are VERSION.
check_installed() {
  local installed
  # shellcheck disable=SC2016  # dpkg-query's own field syntax
  installed=$(in_root dpkg-query -W -f='${Version}' dosologia)
  [[ $installed == "$1" ]] || { echo "FAIL: installed version $installed, expected $1"; exit 1; }
  in_root grep -q "<release version=\"$1\"" "$metainfo" || { echo "FAIL: the metainfo does not name release $1"; exit 1; }
}
start_check() {  # SCREENSHOT: where to keep the welcome window
  echo "== start it from $desktop under Xvfb, as the user 'parent'"
  in_root runuser -u parent -- env HOME=/home/parent bash /tmp/with_xvfb.sh \
    dbus-run-session -- python3 /tmp/package_install_check.py "$desktop" /tmp/welcome.png
  cp "$root/tmp/welcome.png" "$work/$1"
}
purge() {  # LOG
  echo "== purge it and its dependencies"
  apt_get purge -y -q dosologia >"$1" 2>&1
  apt_get autoremove --purge -y -q >>"$1" 2>&1
  # apt keeps what a package that was already there recommends or names as an
  # alternative; remove those too, so that what is left is the package's doing.
  installed_packages >"$work/packages-after.txt"
  local kept
  kept=$(LC_ALL=C comm -13 "$work/packages-before.txt" "$work/packages-after.txt")
  if [[ -n $kept ]]; then
    echo "apt's autoremove kept, for packages that were already there: ${kept//$'\n'/ }"
    # shellcheck disable=SC2086  # one word per package
    apt_get purge -y -q $kept >>"$1" 2>&1
  fi
}
check_nothing_left() {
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
}

echo "== apt-get install $(basename "$deb")"
cp "$deb" "$root/tmp/"
cp tests/support/with_xvfb.sh tests/support/waits.sh tests/support/atspi_helpers.py tests/packaging/package_install_check.py \
  "$root/tmp/"
# No recommended packages: the package's own Depends must be enough.
apt_get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >"$work/install.log" 2>&1 \
  || { tail -n 30 "$work/install.log"; exit 1; }
check_installed "$version"
start_check welcome.png
purge "$work/purge.log"
check_nothing_left

echo "== serve the signed repository, holding $version, on 127.0.0.1"
# apt reads the repository through this link, so that a test can swap what is served.
ln -s "$repo" "$scratch/served"
python3 -u -m http.server --bind 127.0.0.1 --directory "$scratch/served" 0 >"$work/http.log" 2>&1 &
server=$!
repository_served() {  # -> the port the server took, once it serves InRelease; "ended" if it ended
  kill -0 "$server" 2>/dev/null || { echo ended; return 0; }
  local port
  port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\) .*/\1/p' "$work/http.log")
  [[ -n $port ]] && curl -fsS --max-time 2 -o /dev/null "http://127.0.0.1:$port/dists/stable/InRelease" 2>/dev/null &&
    echo "$port"
}
port=$(wait_for 30 "the repository's server to serve InRelease" repository_served) ||
  { echo "FAIL: the repository's server did not serve InRelease"; cat "$work/http.log"; exit 1; }
[[ $port != ended ]] || { echo "FAIL: the repository's server ended:"; cat "$work/http.log"; exit 1; }

echo "== as a parent would: the keyring and the source, then apt-get install dosologia"
keyring=/usr/share/keyrings/dosologia-archive-keyring.gpg
sources=/etc/apt/sources.list.d/dosologia.sources
install -m 644 "$repo/dosologia-archive-keyring.gpg" "$root$keyring"
printf '%s\n' "Types: deb" "URIs: http://127.0.0.1:$port/" "Suites: stable" "Components: main" "Signed-By: $keyring" \
  >"$root$sources"
chmod 644 "$root$sources"
update() {  # LOG: apt-get update, which must read the repository without a complaint
  apt_get update >"$1" 2>&1 || { tail -n 30 "$1"; exit 1; }
  if grep -E '^(W|E):' "$1" | grep -F "127.0.0.1:$port"; then
    echo "FAIL: apt complained about the repository"
    exit 1
  fi
}
update "$work/update.log"
apt_get install -y -q --no-install-recommends dosologia >"$work/install-apt.log" 2>&1 \
  || { tail -n 30 "$work/install-apt.log"; exit 1; }
check_installed "$version"

echo "== publish $next beside it, then apt-get update && apt-get upgrade"
publish "$repo" "$deb_next"
update "$work/update-next.log"
offered=$(in_root apt-cache madison dosologia | awk '{print $3}' | LC_ALL=C sort | paste -sd ' ')
[[ $offered == "$version $next" ]] || { echo "FAIL: the repository offers '$offered', not '$version $next'"; exit 1; }
apt_get upgrade -y -q >"$work/upgrade.log" 2>&1 || { tail -n 30 "$work/upgrade.log"; exit 1; }
check_installed "$next"
start_check welcome-upgraded.png

echo "== forged repositories offering $forged are refused"
# Signed by a key the parent never installed (it even publishes its own keyring), and the real key's
# signatures over a Release file changed after signing.
cp -a "$repo" "$scratch/other-key"
KEY_HOME=$keys/intruder publish "$scratch/other-key" "$deb_forged"
cp -a "$scratch/other-key" "$scratch/changed"
signature='/^-----BEGIN PGP SIGNATURE-----$/'
{ sed "$signature,\$d" "$scratch/other-key/dists/stable/InRelease"
  sed -n "$signature,\$p" "$repo/dists/stable/InRelease"; } >"$scratch/changed/dists/stable/InRelease"
cp "$repo/dists/stable/Release.gpg" "$scratch/changed/dists/stable/Release.gpg"
for forgery in "other-key NO_PUBKEY" "changed BADSIG"; do
  read -r name problem <<<"$forgery"
  ln -sfn "$scratch/$name" "$scratch/served"
  # apt warns, keeps the indexes it had and goes on: what matters is what it says and offers.
  apt_get update >"$work/update-$name.log" 2>&1 || true
  grep -q "$problem" "$work/update-$name.log" \
    || { echo "FAIL: apt did not report $problem for the $name repository:"; tail -n 20 "$work/update-$name.log"; exit 1; }
  if in_root apt-cache madison dosologia | grep -qF " $forged "; then
    echo "FAIL: apt offers $forged from the $name repository"
    exit 1
  fi
done
ln -sfn "$repo" "$scratch/served"
update "$work/update-restored.log"

purge "$work/purge-apt.log"
# The keyring and the source are the parent's, not the package's: the purge must keep them, and the
# parent removes them.
for file in "$keyring" "$sources"; do
  [[ -f $root$file ]] || { echo "FAIL: the purge removed the parent's $file"; exit 1; }
  rm "$root$file"
done
check_nothing_left
echo "PASS: installed $version from its file and from the signed repository, upgraded to $next with apt," \
  "refused forged repositories, the welcome window showed, each purge left nothing behind"
