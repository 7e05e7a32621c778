#!/usr/bin/env bash
# Makes the release of the commit the tree is at, in dist/sumora-VERSION/:
#   sumora_VERSION_amd64.deb            the Debian package
#   Sumora-VERSION-win64.exe, .zip      the Windows installer and zip
#   sumora-VERSION-site.tar.gz          the web site, to unpack into any folder a static server serves
#   sumora-VERSION.tar.gz               the source, from git archive
#   sumora-VERSION.cdx.json             the bill of materials (CycloneDX 1.6 JSON)
#   sumora-VERSION-release-notes.md     this version's section of CHANGELOG.md
#   sumora-VERSION-debianN-amd64.buildinfo
#                                       the environment it was built in: the
#                                       Debian release and every package with
#                                       its version, as Debian's .buildinfo
#   SHA256SUMS                          the checksums of all of them
#   SHA256SUMS.asc                      its detached OpenPGP signature, when given a key
# The site's address, which the .deb's software-centre entry names as the
# homepage and as the screenshot's home, is the release manager's setting:
#   SUMORA_SITE_URL=https://...         where the site will be served
# Without it the builds name an address reserved for documentation, and the
# release says so.
# Everything is built twice, from two copies of the commit's source in other
# folders under other names, and the two release folders are compared byte
# for byte (tools/compare_builds.sh); if anything differs, or the
# bill of materials does not validate, nothing is written to dist/. A tree
# with uncommitted changes or untracked files is refused. Nothing is tagged
# or pushed unless asked; the last lines say how.
#
# Signing, only after the unsigned builds compared equal, with keys held
# outside the repository and named by the environment (a password or
# passphrase from a file, or from the variable itself; neither ever reaches a
# command line):
#   SUMORA_SIGN_PKCS12=FILE             a code-signing certificate and its key
#   SUMORA_SIGN_PKCS12_PASSWORD_FILE=FILE or SUMORA_SIGN_PKCS12_PASSWORD=...
#                                       Sumora.exe is signed with Authenticode
#                                       (SHA-256, osslsigncode), the zip and the
#                                       installer are packed again around it,
#                                       and the installer is signed in turn
#   SUMORA_SIGN_TIMESTAMP_URL=URL       optional: an RFC 3161 time-stamping
#                                       server for both signatures (the network)
#   SUMORA_SIGN_OPENPGP_KEY=FILE        an exported OpenPGP secret key
#   SUMORA_SIGN_OPENPGP_PASSPHRASE_FILE=FILE or SUMORA_SIGN_OPENPGP_PASSPHRASE=...
#                                       SHA256SUMS.asc is written (gpg, in a
#                                       keyring of its own, removed after)
# Without them the release is unsigned, and the run says so.
#
#   tools/release.sh [--tag] [--dry-run] [-j JOBS]
#   tools/release.sh --builds FIRST SECOND --out DIR [--windows-build DIR]
# -j          parallel build jobs (the processors there are, unless given)
# --tag       tags the commit vVERSION (annotated, here only) once the release is made
# --dry-run   checks the tree and the keys and prints what would be made, building nothing
# --builds    takes two sets already built (each a folder with site/, the .deb and
#             the Windows installer and zip, as test.sh's reproduce stage leaves
#             them) instead of building, and writes the release folder to DIR;
#             the tree may have changes then, which the source archive and the
#             bill carry as a commit of the working tree (git stash create).
# --windows-build
#             the build folder of FIRST's Windows files, whose cpack packs the
#             signed Sumora.exe (needed to sign with --builds)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)
cd "$root"

fail() { echo "release: $*" >&2; exit 1; }

usage() { sed -n '/^#   tools\/release.sh \[/,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }
tag=0 dry=0 first= second= out= windows_build= jobs=$(nproc)
while [[ $# -gt 0 ]]; do
  case "$1" in
    --tag) tag=1; shift ;;
    --dry-run) dry=1; shift ;;
    --builds) first=$(realpath "$2"); second=$(realpath "$3"); shift 3 ;;
    --out) out=$2; shift 2 ;;
    --windows-build) windows_build=$(realpath "$2"); shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    *) usage ;;
  esac
done
[[ -z $first || -n $out ]] || fail "--builds needs --out DIR"

git rev-parse --git-dir >/dev/null 2>&1 || fail "not a git checkout: a release is made from a commit"
version=$(sed -nE 's/^project\(Sumora VERSION ([0-9.]+) .*/\1/p' CMakeLists.txt)
[[ -n $version ]] || fail "no version in CMakeLists.txt's project()"
name=sumora-$version

if [[ -z $first ]]; then
  changes=$(git status --porcelain --untracked-files=normal)
  if [[ -n $changes ]]; then
    echo "$changes" >&2
    fail "the tree has uncommitted changes or untracked files (above): commit or remove them; a release is made from a commit alone"
  fi
  commit=$(git rev-parse HEAD)
else
  # A commit object of the working tree as it is, made without touching the
  # tree, the index or any ref; HEAD itself when nothing has changed.
  commit=$(git stash create)
  [[ -n $commit ]] || commit=$(git rev-parse HEAD)
fi
# The caller's SOURCE_DATE_EPOCH, with which given sets were packed.
[[ -z ${SOURCE_DATE_EPOCH+set} ]] || given_epoch=$SOURCE_DATE_EPOCH
epoch=$(git log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH=$epoch

# The site's address, passed to every build (CMake checks its form). It goes
# onto a command line split on spaces, so it may hold neither those nor
# what the shell would expand.
site_url=${SUMORA_SITE_URL:-}
[[ $site_url =~ ^[^[:space:]*?[]*$ ]] || fail "SUMORA_SITE_URL='$site_url' holds a space or one of * ? ["
if [[ -z $site_url ]]; then
  echo "release: no site address: SUMORA_SITE_URL is not set, so the builds name an address reserved for documentation instead"
fi

# The change log's newest section is this version's notes.
notes=$(awk -v v="$version" '
  /^## / { if (found) exit; if (index($0, "## [" v "]") == 1) found = 1 }
  found' CHANGELOG.md)
[[ -n ${notes//[[:space:]]/} ]] || fail "CHANGELOG.md has no section \"## [$version]\""
newest=$(grep -oE '^## \[[^]]+\]' CHANGELOG.md | grep -vF '[Unreleased]' | head -n 1 || true)
[[ $newest == "## [$version]" ]] || fail "CHANGELOG.md's newest section is $newest, not [$version]"

# The keys, checked before anything is built.
. "$root/tools/release-signing.sh"
trap signing_cleanup EXIT
signing_settings
[[ -z $sign_pkcs12 || -z $first || -n $windows_build ]] ||
  fail "SUMORA_SIGN_PKCS12 with --builds needs --windows-build DIR, the build that packed FIRST's Windows files"
built=0
[[ -n $first ]] || built=1

dist=${out:-dist/$name}
if ((dry)); then
  echo "release: would make $dist from commit $commit (version $version), built twice"
  echo "release: for the site at ${site_url:-(none: SUMORA_SITE_URL is not set)}"
  signing_summary "$dist" | sed 's/^release: /release: would be /'
  echo "then tag it: git tag -s v$version $commit -m 'Sumora $version'"
  exit 0
fi
if [[ -z $first ]] && git rev-parse -q --verify "refs/tags/v$version" >/dev/null; then
  [[ $(git rev-parse "v$version^{commit}") == "$commit" ]] ||
    fail "the tag v$version names another commit, $(git rev-parse --short "v$version^{commit}")"
fi

# What the builds and the bill's validator need (test.sh has installed it
# before a release from given sets).
[[ -n $first ]] || tools/install-deps.sh test

# The two builds stay in build/release-work for a look after a failure; a
# release from given sets works in a folder of its own.
if [[ -z $first ]]; then
  work=$root/build/release-work
  rm -rf "$work"
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'signing_cleanup; rm -rf "$work"' EXIT
fi
umask 022
cpack_user=()
[[ $(id -u) -eq 0 ]] || cpack_user=(fakeroot)  # the zip records its files' owners

if [[ -z $first || -z ${SUMORA_QT_WINDOWS:-} ]]; then
  SUMORA_QT_WINDOWS=$(tools/build-qt-windows.sh | tail -n 1)
  export SUMORA_QT_WINDOWS
fi

build_set() {  # SOURCE SET: builds the site, the .deb and the Windows files of SOURCE into SET
  local source=$1 set=$2 step
  mkdir -p "$set"
  for step in \
    "cmake --preset web -DSUMORA_SITE_URL=$site_url" "cmake --build --preset web --target site -j $jobs" \
    "cmake --preset release -DBUILD_TESTING=OFF -DSUMORA_BENCH=OFF -DSUMORA_ACCURACY=OFF -DSUMORA_SITE_URL=$site_url" \
    "cmake --build --preset release -j $jobs" \
    "${cpack_user[*]} cpack -G DEB --config build/release/CPackConfig.cmake -B build/release/packages" \
    "cmake --preset windows -DBUILD_TESTING=OFF -DSUMORA_SITE_URL=$site_url" "cmake --build --preset windows -j $jobs" \
    "${cpack_user[*]} cpack --config build/windows/CPackConfig.cmake -B build/windows/packages"; do
    echo "-- $step (in $source)"
    (cd "$source" && $step) >>"$set.log" 2>&1 || { tail -n 30 "$set.log" >&2; fail "$step failed in $source: $set.log"; }
  done
  cp -r "$source/build/web/site" "$set/site"
  cp "$source"/build/release/packages/*.deb "$source"/build/windows/packages/Sumora-*-win64.{exe,zip} "$set/"
}

absent=(--absent "$root/" --absent "${SUMORA_QT_WINDOWS%/*}/")
if [[ -z $first ]]; then
  # Two copies of the commit, at other depths and under other names than
  # each other and this tree.
  first=$work/one/set second=$work/two/elsewhere/set
  for source in "$work/one/sumora" "$work/two/elsewhere/src-$version"; do
    mkdir -p "$source"
    git archive "$commit" | tar -x -C "$source"
    absent+=(--absent "$source/")
  done
  build_set "$work/one/sumora" "$first"
  build_set "$work/two/elsewhere/src-$version" "$second"
  windows_build=$work/one/sumora/build/windows
fi

# The build environment as Debian's .buildinfo files record one: what a
# verifier installs to build the same bytes. Every package on the machine is
# listed, as any of them may reach a build (a compiler's plugin, a font).
buildinfo() {
  local release
  release=$(. /etc/os-release && echo "$ID$VERSION_ID")
  {
    echo "Format: 1.0"
    echo "Source: sumora"
    echo "Version: $version"
    echo "Architecture: $(dpkg --print-architecture)"
    echo "Build-Origin: $(. /etc/os-release && echo "$NAME")"
    echo "Build-Release: $release ($(cat /etc/debian_version))"
    echo "Build-Architecture: $(dpkg --print-architecture)"
    echo "Environment:"
    echo " SOURCE_DATE_EPOCH=\"$epoch\""
    [[ -z $site_url ]] || echo " SUMORA_SITE_URL=\"$site_url\""
    echo "Installed-Build-Depends:"
    # An architecture is named only where it is not the machine's own, as
    # Debian's tools write it.
    dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Architecture}\t${Version}\n' |
      awk -F '\t' -v own="$(dpkg --print-architecture)" '$1 ~ /^ii/ {
          printf " %s%s (= %s)\n", $2, ($3 == own || $3 == "all") ? "" : ":" $3, $4 }' |
      LC_ALL=C sort | sed '$!s/$/,/'
  } >"$1/$name-$release-$(dpkg --print-architecture).buildinfo"
}

assemble() {  # SET FOLDER: the release folder made of one set
  local set=$1 folder=$2
  mkdir -p "$folder"
  cp "$set"/*.deb "$set"/Sumora-*-win64.exe "$set"/Sumora-*-win64.zip "$folder/"
  local site
  site=$(realpath "$set/site")
  tar -C "${site%/*}" --transform "s,^${site##*/},$name-site," --sort=name --mtime="@$epoch" \
    --owner=0 --group=0 --numeric-owner --mode=u+rwX,go+rX,go-w --format=gnu -c "${site##*/}" |
    gzip -9n >"$folder/$name-site.tar.gz"
  git archive --format=tar.gz --prefix="$name/" -o "$folder/$name.tar.gz" "$commit"
  printf '%s\n' "$notes" >"$folder/$name-release-notes.md"
  buildinfo "$folder"
  describe "$folder"
}
describe() {  # FOLDER: the bill of materials and the checksums of the files in it
  local folder=$1
  python3 tools/bom/make_bom.py --version "$version" --commit "$commit" --epoch "$epoch" \
    --qt "$SUMORA_QT_WINDOWS" "$folder" >"$folder/$name.cdx.json"
  node tools/bom/validate.mjs "$folder/$name.cdx.json"
  (cd "$folder" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
    xargs sha256sum >SHA256SUMS)
}
# The site the builds name: the homepage in the .deb's metainfo, which must
# be the one asked for, and its screenshot a file of the site.
metainfo=$(dpkg-deb --fsys-tarfile "$(compgen -G "$first/*.deb")" |
  tar -xO --wildcards './usr/share/metainfo/*.metainfo.xml')
homepage=$(sed -n 's:.*<url type="homepage">\(.*\)</url>.*:\1:p' <<<"$metainfo")
screenshot=$(sed -n 's:.*<image type="source"[^>]*>\(.*\)</image>.*:\1:p' <<<"$metainfo")
if [[ -n $site_url && $homepage != "${site_url%/}/" ]]; then
  fail "the builds name $homepage as the site, not SUMORA_SITE_URL=$site_url"
fi
[[ $screenshot == "$homepage"?* && -f $first/site/${screenshot#"$homepage"} ]] ||
  fail "the metainfo's screenshot $screenshot is no file of the site at $homepage"

assemble "$first" "$work/first/$name"
assemble "$second" "$work/second/$name"
tools/compare_builds.sh "${absent[@]}" "$work/first/$name" "$work/second/$name"

# Signed only now, once the unsigned bytes are known to be the commit's.
if [[ -n $sign_pkcs12 ]]; then
  sign_windows "$work/first/$name" "$windows_build"
  describe "$work/first/$name"
fi
[[ -z $sign_openpgp ]] || openpgp_sign "$work/first/$name/SHA256SUMS" "$work/first/$name/SHA256SUMS.asc"

rm -rf "$dist.new"
mkdir -p "$(dirname "$dist")"
cp -r "$work/first/$name" "$dist.new"
rm -rf "$dist"
mv "$dist.new" "$dist"
echo "release: made $dist from commit $commit:"
(cd "$dist" && ls -l | awk 'NR > 1 {printf "  %-36s %10d bytes\n", $NF, $5}')
if [[ -n $site_url ]]; then
  echo "release: for the site at $homepage: serve $name-site.tar.gz there (the software-centre entry's homepage, and its screenshot at $screenshot)"
else
  echo "release: NO SITE ADDRESS: SUMORA_SITE_URL was not set, so the .deb's software-centre entry names"
  echo "  $homepage, an address reserved for documentation, as its homepage and its screenshot's home;"
  echo "  to name the real one, make the release again with SUMORA_SITE_URL=https://... (where $name-site.tar.gz is served)"
fi
signing_summary "$dist"
[[ -n $out ]] && exit 0

if ((tag)); then
  git tag -a "v$version" -m "Sumora $version" "$commit" 2>/dev/null || git rev-parse -q --verify "refs/tags/v$version" >/dev/null
  echo "release: tagged v$version (here only; nothing was pushed)"
fi
cat <<EOF
Next steps, by the release manager (nothing here pushes):
  git tag -s v$version $commit -m 'Sumora $version'   # unless --tag made an unsigned one
  git push origin v$version
EOF
