#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a release of the commit checked out into dist/<version>/, and adds its package to the signed
# apt repository dist/apt/. About 15 minutes on 2 cores once Qt for Windows is cached (scripts/windows.sh).
#
# Usage: bash scripts/release.sh [--throwaway-keys] [--without-windows] [--check-reproducible]
#   --throwaway-keys      signs with keys made on the spot, and leaves their public halves beside
#                         the signatures (for CI and trials)
#   --without-windows     leaves out the Windows installer and portable program
#   --check-reproducible  builds the release twice more, in two clones at different paths, under
#                         another umask, time zone and locale, and shows what differs with diffoscope
# Keys, from the environment (without them, and without --throwaway-keys, the release is unsigned):
#   DOSOLOGIA_RELEASE_GNUPGHOME  a GnuPG home with the release key, which signs SHA256SUMS and the
#                                apt repository; DOSOLOGIA_RELEASE_KEY its fingerprint, if it holds more
#   DOSOLOGIA_SIGNING_CERT, DOSOLOGIA_SIGNING_KEY  the Authenticode certificate and key (PEM), as
#                                scripts/windows.sh takes them
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

usage() {
  echo "usage: bash scripts/release.sh [--throwaway-keys] [--without-windows] [--check-reproducible]" >&2
  exit 2
}
throwaway=false
windows=true
check=false
out=$root/dist
for arg in "$@"; do
  case $arg in
    --throwaway-keys) throwaway=true ;;
    --without-windows) windows=false ;;
    --check-reproducible) check=true ;;
    # The reproducibility check's own builds: unsigned, into a folder of their own.
    --unsigned-into=?*) out=${arg#--unsigned-into=} ;;
    *) usage ;;
  esac
done
unsigned_only=false
[[ $out == "$root/dist" ]] || unsigned_only=true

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

if $check; then
  # Two clones, at paths of different lengths, each building the same commit
  # as a stranger's machine would: another umask, time zone and locale.
  windows_flag=()
  $windows || windows_flag=(--without-windows)
  for side in a b/a/longer/path; do
    git clone -q --no-hardlinks "$root" "$work/$side/dosologia"
    git -C "$work/$side/dosologia" checkout -q "$commit"
  done
  locale_b=C.UTF-8
  locale -a 2>/dev/null | grep -qix 'el_GR.utf8' && locale_b=el_GR.UTF-8
  echo "== reproducible: the first build, in $work/a"
  (cd "$work/a/dosologia" && umask 022 && TZ=UTC LC_ALL=C.UTF-8 \
    bash scripts/release.sh "${windows_flag[@]}" --unsigned-into="$work/dist-a") >"$work/a.log" 2>&1 ||
    { tail -n 40 "$work/a.log"; fail "the first build failed"; }
  echo "== reproducible: the second build, in $work/b/a/longer/path"
  (cd "$work/b/a/longer/path/dosologia" && umask 002 && TZ=Pacific/Kiritimati LC_ALL=$locale_b \
    bash scripts/release.sh "${windows_flag[@]}" --unsigned-into="$work/dist-b") >"$work/b.log" 2>&1 ||
    { tail -n 40 "$work/b.log"; fail "the second build failed"; }
  version=$(basename "$(find "$work/dist-a" -mindepth 1 -maxdepth 1 -type d)")
  differ=()
  while IFS= read -r name; do
    cmp -s "$work/dist-a/$version/$name" "$work/dist-b/$version/$name" || differ+=("$name")
  done < <(cd "$work/dist-a/$version" && find . -type f -printf '%P\n' | LC_ALL=C sort)
  [[ $(cd "$work/dist-a/$version" && find . -type f | LC_ALL=C sort) == $(cd "$work/dist-b/$version" && find . -type f | LC_ALL=C sort) ]] ||
    differ+=("(the two builds made different files)")
  if ((${#differ[@]} == 0)); then
    echo "reproducible: the two builds of $version are byte for byte the same:"
    (cd "$work/dist-a/$version" && sha256sum -- *)
    exit 0
  fi
  echo "NOT reproducible: ${differ[*]}"
  command -v diffoscope >/dev/null || bash scripts/install-deps.sh --release
  for name in "${differ[@]}"; do
    [[ -f $work/dist-a/$version/$name ]] || continue
    diffoscope --text - --max-report-size 200000 "$work/dist-a/$version/$name" "$work/dist-b/$version/$name" | head -n 200 || true
  done
  exit 1
fi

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
  if $unsigned_only; then
    unset DOSOLOGIA_SIGNING_CERT DOSOLOGIA_SIGNING_KEY DOSOLOGIA_SIGNING_PASSWORD_FILE
  elif $throwaway; then
    openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=Dosologia throwaway release" \
      -addext extendedKeyUsage=codeSigning -keyout "$work/authenticode-key.pem" -out "$work/authenticode.pem" 2>/dev/null
    export DOSOLOGIA_SIGNING_CERT=$work/authenticode.pem DOSOLOGIA_SIGNING_KEY=$work/authenticode-key.pem
  fi
  bash scripts/windows.sh --build-dir="$build/windows"
  cp "$build/windows/packaging/windows/dosologia-$version-setup.exe" \
    "$build/windows/packaging/windows/dosologia-$version-portable.exe" "$dir/"
  if $throwaway; then cp "$work/authenticode.pem" "$dir/dosologia-throwaway-authenticode.pem"; fi
fi

cp "$build/deb/generated/releases/release-notes.md" "$dir/RELEASE-NOTES.md"
(cd "$dir" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort | xargs -d '\n' sha256sum -- >"$work/SHA256SUMS")
mv "$work/SHA256SUMS" "$dir/SHA256SUMS"
$unsigned_only && { echo "$dir"; exit 0; }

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
  exit 0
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
(cd "$dir" && sha256sum --quiet -c SHA256SUMS && gpgv --keyring ./dosologia-archive-keyring.gpg SHA256SUMS.asc SHA256SUMS 2>/dev/null) ||
  fail "the signature just made does not check"

echo "== the apt repository"
# Its Release file carries the day it is published, which apt wants in the
# past, not the release's date, which may be later today.
env -u SOURCE_DATE_EPOCH DOSOLOGIA_APT_GNUPGHOME="$GNUPGHOME" DOSOLOGIA_APT_KEY="$key" bash scripts/apt-repository.sh "$out/apt" "$dir/$(basename "$deb")"
$throwaway && echo "release: signed with THROWAWAY keys, whose public halves are beside the signatures: for trials only."
echo "$dir"
