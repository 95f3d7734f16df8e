#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a release of the commit checked out into dist/<version>/, and adds its package to the signed
# apt repository dist/apt/. About 15 minutes on 2 cores once Qt for Windows is cached (scripts/windows.sh),
# twice that with --check-reproducible; without Windows, half a minute (a minute).
#
# Usage: bash scripts/release.sh [--throwaway-keys] [--without-windows] [--check-reproducible]
#   --throwaway-keys      signs with keys made on the spot, and leaves their public halves beside
#                         the signatures (for CI and trials)
#   --without-windows     leaves out the Windows installer and portable program
#   --check-reproducible  builds the same commit again in a clone at another path, under another
#                         umask, time zone and locale, compares every file, and shows what differs
#                         with diffoscope
# Keys, from the environment (without them, and without --throwaway-keys, the release is unsigned):
#   DOSOLOGIA_RELEASE_GNUPGHOME  a GnuPG home with the release key, which signs SHA256SUMS and the
#                                apt repository; DOSOLOGIA_RELEASE_KEY its fingerprint, if it holds more
#   DOSOLOGIA_SIGNING_CERT, DOSOLOGIA_SIGNING_KEY  the Authenticode certificate and key (PEM), as
#                                scripts/windows.sh takes them
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

usage() { echo "usage: bash scripts/release.sh [--throwaway-keys] [--without-windows] [--check-reproducible]"; }
throwaway=false
windows=true
check=false
out=$root/dist
for arg in "$@"; do
  case $arg in
    --throwaway-keys) throwaway=true ;;
    --without-windows) windows=false ;;
    --check-reproducible) check=true ;;
    # The reproducibility check's own build: into a folder of its own, without
    # the release's key (the programs are signed as the environment says).
    --unsigned-into=?*) out=${arg#--unsigned-into=} ;;
    --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
unsigned_only=false
[[ $out == "$root/dist" ]] || unsigned_only=true
status=0

fail() {
  echo "release: $*" >&2
  exit 1
}

# What is released is a commit, whole: nothing uncommitted, nothing untracked.
[[ -z $(git status --porcelain --untracked-files=normal) ]] ||
  fail "the tree has changes that are not committed (git status): a release is made from a commit"
commit=$(git rev-parse HEAD)

work=$(mktemp -d /var/tmp/dosologia-release.XXXXXX)
# A throwaway key's agent goes with its folder.
trap 'gpgconf --homedir "$work/gnupg" --kill all 2>/dev/null || true; rm -rf "$work"' EXIT

# Builds the commit again in a clone at another path, as a stranger's machine
# would (another umask, time zone and locale), and compares every file with
# the release in $1: byte for byte, but for the signatures. The programs are
# signed with the same certificate on both sides, then compared with their
# Authenticode signatures taken off, as signing leaves its own marks (the
# PE checksum, padding) that the signature's removal does not undo.
check_reproducible() {
  local release=$1 clone=$work/elsewhere/at/a/longer/path/dosologia again=$work/again locale_b=C.UTF-8 flags=()
  $windows || flags=(--without-windows)
  git clone -q --no-hardlinks "$root" "$clone"
  git -C "$clone" checkout -q "$commit"
  locale -a 2>/dev/null | grep -qix 'el_GR.utf8' && locale_b=el_GR.UTF-8
  echo "== reproducible: the same commit built again in $clone"
  (cd "$clone" && umask 002 && TZ=Pacific/Kiritimati LC_ALL=$locale_b \
    DOSOLOGIA_SIGNING_CERT=${DOSOLOGIA_SIGNING_CERT:-} DOSOLOGIA_SIGNING_KEY=${DOSOLOGIA_SIGNING_KEY:-} \
    bash scripts/release.sh "${flags[@]}" --unsigned-into="$again") >"$work/again.log" 2>&1 ||
    { tail -n 40 "$work/again.log"; fail "the second build failed"; }
  local version differ=() name made remade
  version=$(basename "$release")
  while IFS= read -r name; do
    made=$release/$name
    remade=$again/$version/$name
    # A signed program, without its signature (an unsigned one has none to take off).
    if [[ $name == *.exe ]] && osslsigncode remove-signature -in "$made" -out "$work/unsigned-$name" >/dev/null 2>&1; then
      made=$work/unsigned-$name
      osslsigncode remove-signature -in "$remade" -out "$work/unsigned-again-$name" >/dev/null 2>&1 &&
        remade=$work/unsigned-again-$name
    fi
    [[ -f $made ]] && cmp -s "$made" "$remade" || differ+=("$name")
  done < <(cd "$again/$version" && find . -type f -printf '%P\n' | LC_ALL=C sort)
  # SHA256SUMS names the signed programs where there are some: it is checked
  # through them.
  if ((${#differ[@]} == 1)) && [[ ${differ[0]} == SHA256SUMS ]] && compgen -G "$work/unsigned-*" >/dev/null; then
    differ=()
  fi
  if ((${#differ[@]} == 0)); then
    echo "reproducible: every file of $version is the same, built again elsewhere (signatures aside)"
    return 0
  fi
  echo "NOT reproducible: ${differ[*]}"
  for name in "${differ[@]}"; do
    made=$release/$name
    remade=$again/$version/$name
    [[ -f $work/unsigned-$name ]] && made=$work/unsigned-$name
    [[ -f $work/unsigned-again-$name ]] && remade=$work/unsigned-again-$name
    diffoscope --text - --max-report-size 200000 "$made" "$remade" | head -n 200 || true
  done
  return 1
}

bash scripts/install-deps.sh --release
$windows && bash scripts/install-deps.sh --windows

# The version, its date and notes, as the newest release entry gives them
# (packaging/releases.json): the configure refuses a project version that is
# not the entry's.
build=$root/build/release
rm -rf "$build"
echo "== the Debian package"
deb=$(bash scripts/package.sh --no-install --build-dir="$build/deb" | tail -n 1)
release_env=$build/deb/generated/releases/release.env
version=$(sed -n 's/^version=//p' "$release_env")
SOURCE_DATE_EPOCH=$(sed -n 's/^epoch=//p' "$release_env")
export SOURCE_DATE_EPOCH
dir=$out/$version
rm -rf "$dir"
mkdir -p "$dir"
cp "$deb" "$dir/"

echo "== the source tarball"
git -c tar.umask=0022 archive --format=tar --prefix="dosologia-$version/" "$commit" | gzip -9 -n >"$dir/dosologia-$version.tar.gz"

echo "== the web edition"
bash scripts/install-deps.sh --web
NODE_PATH=/usr/share/nodejs cmake --preset wasm -B "$build/wasm" -DDOSOLOGIA_SITE_DIR="$build/web" -DBUILD_TESTING=OFF >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build "$build/wasm"
cp "$build/web/dosologia.html" "$dir/dosologia-$version.html"
# A zip with its entries in one order, one time (the release's) and one mode,
# whatever the machine: the folder a host serves.
python3 - "$build/web" "$dir/dosologia-web-$version.zip" "dosologia-web-$version/" "$SOURCE_DATE_EPOCH" <<'PY'
import os, sys, time, zipfile
source, target, prefix, epoch = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
stamp = time.gmtime(max(epoch, 315532800))[:6]  # zip's times start in 1980
with zipfile.ZipFile(target, 'w') as archive:
    for folder, folders, files in os.walk(source):
        folders.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            entry = zipfile.ZipInfo(prefix + os.path.relpath(path, source), stamp)
            entry.external_attr = 0o644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, 'rb') as content:
                archive.writestr(entry, content.read(), compresslevel=9)
PY

if $windows; then
  echo "== the Windows installer and portable program"
  if $throwaway && ! $unsigned_only; then
    openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=Dosologia throwaway release" \
      -addext extendedKeyUsage=codeSigning -keyout "$work/authenticode-key.pem" -out "$work/authenticode.pem" 2>/dev/null
    export DOSOLOGIA_SIGNING_CERT=$work/authenticode.pem DOSOLOGIA_SIGNING_KEY=$work/authenticode-key.pem
  fi
  bash scripts/windows.sh --program-only --build-dir="$build/windows"
  cp "$build/windows/packaging/windows/dosologia-$version-setup.exe" \
    "$build/windows/packaging/windows/dosologia-$version-portable.exe" "$dir/"
  if $throwaway; then cp "$work/authenticode.pem" "$dir/dosologia-throwaway-authenticode.pem"; fi
fi

cp "$build/deb/generated/releases/release-notes.md" "$dir/RELEASE-NOTES.md"
(cd "$dir" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort | xargs -d '\n' sha256sum -- >"$work/SHA256SUMS")
mv "$work/SHA256SUMS" "$dir/SHA256SUMS"
$unsigned_only && { echo "$dir"; exit 0; }
if $check; then check_reproducible "$dir" || status=1; fi

# The release key: the makers' from the environment, or a throwaway one.
committed_key=$root/packaging/dosologia-archive-keyring.gpg
if $throwaway; then
  export GNUPGHOME=$work/gnupg
  key=$(bash scripts/apt-repository.sh --throwaway-key "$GNUPGHOME" | tail -n 1)
elif [[ -n ${DOSOLOGIA_RELEASE_GNUPGHOME:-} ]]; then
  export GNUPGHOME=$DOSOLOGIA_RELEASE_GNUPGHOME
  key=${DOSOLOGIA_RELEASE_KEY:-$(gpg --batch --list-secret-keys --with-colons | awk -F: '$1 == "fpr" {print $10; exit}')}
  [[ -n $key ]] || fail "DOSOLOGIA_RELEASE_GNUPGHOME holds no secret key"
else
  echo "release: UNSIGNED. $dir has no signature of SHA256SUMS and no apt repository was written:"
  echo "give the release key (DOSOLOGIA_RELEASE_GNUPGHOME) to sign, or --throwaway-keys to try it."
  echo "$dir"
  exit $status
fi
gpg --batch --export "$key" >"$work/key.gpg"
if ! $throwaway; then
  # People check releases against the key in the repository: no other may sign one.
  [[ -f $committed_key ]] || fail "the release key's public half is not in the repository: commit it as ${committed_key#"$root"/}"
  cmp -s <(gpg --batch --show-keys --with-colons "$committed_key" | awk -F: '$1 == "fpr" {print $10; exit}') <(echo "$key") ||
    fail "the key given is not the one in ${committed_key#"$root"/}"
fi
cp "$work/key.gpg" "$dir/dosologia-archive-keyring.gpg"
gpg --batch --yes --local-user "$key" --armor --detach-sign --output "$dir/SHA256SUMS.asc" "$dir/SHA256SUMS"
(cd "$dir" && sha256sum --strict --quiet -c SHA256SUMS && gpgv --keyring ./dosologia-archive-keyring.gpg SHA256SUMS.asc SHA256SUMS 2>/dev/null) ||
  fail "the signature just made does not check"

echo "== the apt repository"
# Its Release file carries the day it is published, which apt wants in the
# past, not the release's date, which may be later today.
env -u SOURCE_DATE_EPOCH DOSOLOGIA_APT_GNUPGHOME="$GNUPGHOME" DOSOLOGIA_APT_KEY="$key" bash scripts/apt-repository.sh "$out/apt" "$dir/$(basename "$deb")"
$throwaway && echo "release: signed with THROWAWAY keys, whose public halves are beside the signatures: for trials only."
echo "$dir"
exit $status
