#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Adds Debian packages to the static apt repository in REPO_DIR, keeping every version already there,
# and signs it; with --throwaway-key, makes a signing key for tests. Under a second for one package.
# Usage: scripts/apt-repository.sh REPO_DIR DEB...
#          signs with the secret key in $DOSOLOGIA_APT_GNUPGHOME ($DOSOLOGIA_APT_KEY picks one of
#          several); honours SOURCE_DATE_EPOCH for the Release file's date
#        scripts/apt-repository.sh --throwaway-key GNUPGHOME_DIR   (prints the new key's fingerprint)
set -euo pipefail
umask 022  # a web host serves what it can read

# The archive's name: Origin and Label of its Release file, and its keyring's file name.
archive=dosologia
suite=stable
component=main
keyring_name=$archive-archive-keyring.gpg

usage() {
  echo "usage: bash scripts/apt-repository.sh REPO_DIR DEB..."
  echo "       bash scripts/apt-repository.sh --throwaway-key GNUPGHOME_DIR"
}
fail() { echo "apt-repository: $*" >&2; exit 1; }

# A signing key without passphrase, for tests: only into a new or empty GnuPG home, so that it is
# never mixed with a real key.
throwaway_key() {
  local home=$1
  if [[ -e $home ]] && [[ -n $(ls -A "$home") ]]; then
    fail "$home is not empty; a throwaway key goes into a new GnuPG home only"
  fi
  mkdir -p "$home"
  chmod 700 "$home"
  local log
  log=$(gpg --batch --homedir "$home" --generate-key 2>&1 <<'EOF'
%no-protection
Key-Type: eddsa
Key-Curve: ed25519
Key-Usage: sign
Name-Real: dosologia throwaway signing key
Name-Comment: tests only
Expire-Date: 0
%commit
EOF
  ) || { echo "$log" >&2; fail "gpg could not make a key in $home"; }
  gpg --batch --homedir "$home" --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" {print $10; exit}'
}

# The arguments before anything is installed.
case ${1:-} in
  --throwaway-key) [[ $# -eq 2 && -n $2 ]] || { usage >&2; exit 2; } ;;
  -h | --help) usage; exit 0 ;;
  -*) usage >&2; exit 2 ;;
  *)
    [[ $# -ge 2 && -n $1 ]] || { usage >&2; exit 2; }
    for deb in "${@:2}"; do
      [[ $deb != -* ]] || { usage >&2; exit 2; }
    done
    ;;
esac

for tool in apt-ftparchive apt-sortpkgs gpg gpg-agent gpgv; do
  command -v "$tool" >/dev/null || { bash "$(dirname "$0")/install-deps.sh"; break; }
done

if [[ $1 == --throwaway-key ]]; then
  throwaway_key "$2"
  exit 0
fi
repo=$1
shift

# The key first: without it nothing is touched, since apt refuses an unsigned repository.
[[ -n ${DOSOLOGIA_APT_GNUPGHOME:-} ]] \
  || fail "no signing key: set DOSOLOGIA_APT_GNUPGHOME to the GnuPG home that holds the repository's secret key" \
    "(and DOSOLOGIA_APT_KEY to its fingerprint if it holds several); apt refuses an unsigned repository"
[[ -d $DOSOLOGIA_APT_GNUPGHOME ]] || fail "DOSOLOGIA_APT_GNUPGHOME=$DOSOLOGIA_APT_GNUPGHOME is not a directory"
gpg=(gpg --batch --quiet --homedir "$DOSOLOGIA_APT_GNUPGHOME")
selector=()
[[ -z ${DOSOLOGIA_APT_KEY:-} ]] || selector=("$DOSOLOGIA_APT_KEY")
keys=$("${gpg[@]}" --with-colons --list-secret-keys "${selector[@]}" 2>/dev/null) || keys=
# One line per secret key: its fingerprint and the capabilities it can use now (field 12 of "sec").
keys=$(awk -F: '$1 == "sec" {caps = $12; want = 1} $1 == "fpr" && want {print $10, caps; want = 0}' <<<"$keys")
[[ -n $keys ]] || fail "no secret key${DOSOLOGIA_APT_KEY:+ $DOSOLOGIA_APT_KEY} in $DOSOLOGIA_APT_GNUPGHOME"
[[ $(wc -l <<<"$keys") -eq 1 ]] \
  || fail "$DOSOLOGIA_APT_GNUPGHOME holds several secret keys;" \
    "set DOSOLOGIA_APT_KEY to the fingerprint of the one to sign with"
read -r fingerprint capabilities <<<"$keys"
[[ $capabilities == *S* ]] || fail "key $fingerprint cannot sign now (expired, revoked or without a signing key)"

# apt refuses a Release file dated in the future ("not valid yet").
if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
  [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] || fail "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH is not a number of seconds"
  ((SOURCE_DATE_EPOCH <= $(date +%s))) \
    || fail "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH is in the future; apt would refuse the repository until then"
  release_date=$(LC_ALL=C date -u -d "@$SOURCE_DATE_EPOCH" '+%a, %d %b %Y %H:%M:%S UTC')
else
  release_date=$(LC_ALL=C date -u '+%a, %d %b %Y %H:%M:%S UTC')
fi

if [[ -e $repo ]]; then
  [[ -d $repo ]] || fail "$repo is not a directory"
  if [[ -n $(ls -A "$repo") && ! -d $repo/pool ]]; then
    fail "$repo is not empty and holds no pool/: not a repository this script made"
  fi
fi

# Where each package goes, as Debian lays out its pool (libfoo under libf/, others under their
# first letter); the file name is the canonical one, whatever the file was called.
declare -A pool_file_of=()
targets=()
for deb in "$@"; do
  [[ -f $deb ]] || fail "$deb: no such file"
  # shellcheck disable=SC2016  # dpkg-deb's own field syntax
  fields=$(dpkg-deb --show --showformat='${Package}\n${Version}\n${Architecture}\n' "$deb" 2>/dev/null) \
    || fail "$deb is not a Debian package"
  { read -r package; read -r version; read -r arch; } <<<"$fields"
  [[ $package =~ ^[a-z0-9][a-z0-9.+-]+$ && $version =~ ^[A-Za-z0-9.+~:-]+$ && $arch =~ ^[a-z0-9-]+$ ]] \
    || fail "$deb: unusable name, version or architecture ($package $version $arch)"
  if [[ $package == lib?* ]]; then prefix=${package:0:4}; else prefix=${package:0:1}; fi
  target=pool/$component/$prefix/$package/${package}_${version#*:}_$arch.deb
  # A published version never changes: apt has its hashes, and a second build under the same
  # version would fail their check on every computer.
  for earlier in "$repo/$target" "${pool_file_of[$target]:-}"; do
    if [[ -n $earlier && -e $earlier ]] && ! cmp -s "$earlier" "$deb"; then
      fail "$deb: a different $package $version ($arch) is already in the repository; a released version" \
        "never changes, so give the new build a new version"
    fi
  done
  [[ -n ${pool_file_of[$target]:-} ]] || targets+=("$target")
  pool_file_of[$target]=$deb
done

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT

# Copied beside its place and renamed, so that a web host never serves half a file.
publish() {
  local from=$1 to=$2
  mkdir -p "$(dirname "$to")"
  cp "$from" "$to.new"
  chmod 644 "$to.new"
  mv -f "$to.new" "$to"
}
mkdir -p "$repo"
for target in "${targets[@]}"; do
  [[ -e $repo/$target ]] || publish "${pool_file_of[$target]}" "$repo/$target"
done

# The indexes cover the whole pool: every version ever published stays installable.
mapfile -t architectures < <(find "$repo/pool" -name '*.deb' -printf '%f\n' | sed -E 's/.*_([a-z0-9-]+)\.deb$/\1/' \
  | grep -vx all | LC_ALL=C sort -u)
((${#architectures[@]})) || fail "the pool holds no package for a particular architecture"
# MD5 and SHA-1 prove nothing to apt any more; SHA-256 and SHA-512 do.
ftparchive=(apt-ftparchive -q=2 -o APT::FTPArchive::MD5=false -o APT::FTPArchive::SHA1=false)
dist=$staging/dists/$suite
for arch in "${architectures[@]}"; do
  index=$dist/$component/binary-$arch
  mkdir -p "$index"
  (cd "$repo" && "${ftparchive[@]}" --arch "$arch" packages pool) >"$staging/unsorted"
  # apt-ftparchive lists files in the order the file system gives them; sorted, the same pool always
  # gives the same index.
  apt-sortpkgs "$staging/unsorted" >"$index/Packages"
  gzip -9 -n -c "$index/Packages" >"$index/Packages.gz"
done
"${ftparchive[@]}" \
  -o "APT::FTPArchive::Release::Origin=$archive" -o "APT::FTPArchive::Release::Label=$archive" \
  -o "APT::FTPArchive::Release::Suite=$suite" -o "APT::FTPArchive::Release::Codename=$suite" \
  -o "APT::FTPArchive::Release::Components=$component" \
  -o "APT::FTPArchive::Release::Architectures=${architectures[*]}" \
  -o "APT::FTPArchive::Release::Date=$release_date" \
  release "$dist" >"$staging/Release"

"${gpg[@]}" --export --export-options export-minimal "$fingerprint" >"$staging/$keyring_name"
sign=("${gpg[@]}" --local-user "$fingerprint" --digest-algo SHA512)
"${sign[@]}" --clearsign --output "$staging/InRelease" "$staging/Release"
"${sign[@]}" --armor --detach-sign --output "$staging/Release.gpg" "$staging/Release"
# What apt will check, checked here against the keyring that is published.
verify() {
  gpgv --keyring "$staging/$keyring_name" "$@" >"$staging/gpgv.log" 2>&1 \
    || { cat "$staging/gpgv.log" >&2; fail "the new signature does not verify against the exported keyring"; }
}
verify "$staging/InRelease"
verify "$staging/Release.gpg" "$staging/Release"

# Indexes before the signed Release that names them.
for arch in "${architectures[@]}"; do
  for file in Packages Packages.gz; do
    publish "$dist/$component/binary-$arch/$file" "$repo/dists/$suite/$component/binary-$arch/$file"
  done
done
for file in Release Release.gpg InRelease; do
  publish "$staging/$file" "$repo/dists/$suite/$file"
done
publish "$staging/$keyring_name" "$repo/$keyring_name"
echo "$repo: $(find "$repo/pool" -name '*.deb' | wc -l) packages, signed by $fingerprint"
