#!/usr/bin/env bash
# A release folder as tools/release.sh makes it, and the release command's
# refusals:
# - the bill of materials validates with the CycloneDX library's strict
#   validator, and covers every file of the Windows zip and the .deb
#   (check_bill.py);
# - sha256sum -c passes in the folder, over every file in it;
# - the site archive, unpacked into another folder, passes the page's
#   offline test in Chromium, and works offline served from a folder deep
#   inside what a server serves (site_in_folder.mjs);
# - a second set of builds that differs in one byte leaves no release
#   folder (needs the two sets the release was made from);
# - the site's address: without SUMORA_SITE_URL the .deb's metainfo names
#   the address reserved for documentation, and its screenshot is a file of
#   the site that the service worker leaves alone; a release asked for
#   another address refuses these builds, and one asked for theirs records it;
# - made without keys, it is unsigned (no SHA256SUMS.asc, no Authenticode
#   signature on the installer or on Sumora.exe in it and in the zip), and
#   the command says so and how to sign;
# - the command refuses a tree with changes, staged or not, or untracked
#   files, and accepts the same tree committed.
# (A signed release: check_signed_release.sh.)
#   check_release.sh RELEASE_DIR FIRST_SET SECOND_SET
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd -P)
# The release manager's keys, if the caller has them, sign nothing here.
unset "${!SUMORA_SIGN_@}"
release=$(realpath "$1") first=$2 second=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "-- the bill of materials"
node "$root/tools/bom/validate.mjs" "$release"/*.cdx.json
python3 "$root/tests/packaging/check_bill.py" "$release"

echo "-- SHA256SUMS"
(cd "$release" && sha256sum --strict -c SHA256SUMS)
diff <(cd "$release" && ls | grep -vx SHA256SUMS) <(awk '{print $2}' "$release/SHA256SUMS" | LC_ALL=C sort) ||
  fail "SHA256SUMS does not list every file of the release (< only in the folder, > only in SHA256SUMS)"

echo "-- unsigned"
[[ ! -e $release/SHA256SUMS.asc ]] || fail "a release made without keys has a SHA256SUMS.asc"
version=$(sed -nE 's/^project\(Sumora VERSION ([0-9.]+) .*/\1/p' "$root/CMakeLists.txt")
python3 -m zipfile -e "$release/Sumora-$version-win64.zip" "$work/zip"
7z x -o"$work/installer" "$release/Sumora-$version-win64.exe" Sumora.exe >/dev/null
for file in "$release/Sumora-$version-win64.exe" "$work/zip/Sumora-$version-win64/Sumora.exe" "$work/installer/Sumora.exe"; do
  ! osslsigncode extract-signature -in "$file" -out "$work/signature" >/dev/null 2>&1 ||
    fail "$file carries a signature in a release made without keys"
done
echo "no SHA256SUMS.asc, and no Authenticode signature on the installer or on Sumora.exe in it and in the zip"

echo "-- the build environment"
# The release was made on this machine: its record names this Debian release
# and the versions here of what built each file.
buildinfo=$(compgen -G "$release/*-$(. /etc/os-release && echo "$ID$VERSION_ID")-$(dpkg --print-architecture).buildinfo") ||
  fail "no .buildinfo of this machine's release in the release"
for package in g++ g++-mingw-w64-x86-64 qt6-base-dev nsis wasi-libc binaryen dpkg-dev; do
  recorded=$(awk -v package="$package" '$1 == package && $2 == "(=" { sub(/\),?$/, "", $3); print $3 }' "$buildinfo")
  [[ $recorded == "$(dpkg-query -W -f='${Version}' "$package")" ]] ||
    fail "${buildinfo##*/} records $package as '${recorded}', not this machine's version"
done

echo "-- the site archive, unpacked elsewhere, offline in Chromium"
# offline_in_chromium ROOT ARCHIVE WORK: run from the tree at ROOT.
offline_in_chromium() {
  local root=$1 archive=$2 work=$3 site
  mkdir -p "$work/www/some/folder"
  tar -C "$work/www/some/folder" -xzf "$archive"
  site=$(echo "$work"/www/some/folder/*-site)
  [[ -f $site/index.html ]] || { echo "FAIL: the site archive has no index.html in its one folder" >&2; return 1; }
  (cd "$root/tests/web" && SUMORA_SITE=$site SUMORA_ENGINE=chromium node --test --test-concurrency=1 offline.test.mjs)
  node "$root/tests/packaging/site_in_folder.mjs" "$work/www" "some/folder/${site##*/}"
}
archive=$(echo "$release"/*-site.tar.gz)
# Playwright needs node 20 or later; Debian 12's own is 18. Where that is the
# node, Chromium is driven in a Debian 13 root, as the web stage does.
if (( $(node -p 'process.versions.node.split(".")[0]') < 20 )); then
  echo "NOTE: node $(node --version) is older than Playwright needs (20): the site runs in Chromium in a Debian 13 root"
  "$root/tools/in-debian.sh" --with "$archive" trixie bash -euo pipefail -c "
    $(declare -f offline_in_chromium)
    tools/install-deps.sh test >/dev/null
    offline_in_chromium \$PWD /work/with/${archive##*/} \$(mktemp -d)"
else
  offline_in_chromium "$root" "$archive" "$work"
fi

echo "-- a set of builds that differs writes no release"
cp -rL "$second" "$work/other"
printf ' ' >>"$work/other/site/index.html"
if "$root/tools/release.sh" --builds "$first" "$work/other" --out "$work/out/release" >"$work/differ.log" 2>&1; then
  cat "$work/differ.log"; fail "release.sh made a release from two sets that differ"
fi
grep -q 'FAIL: .*differ' "$work/differ.log" || { cat "$work/differ.log"; fail "release.sh failed, but not for the difference"; }
[[ ! -e $work/out ]] || fail "release.sh wrote $(ls "$work/out") although the builds differ"

echo "-- the site's address"
# The test builds are made without a setting. What the .deb's metainfo names:
metainfo=$(dpkg-deb --fsys-tarfile "$(compgen -G "$release/*.deb")" | tar -xO --wildcards './usr/share/metainfo/*.xml')
grep -qF '<url type="homepage">https://sumora.example/</url>' <<<"$metainfo" ||
  fail "the .deb's metainfo does not name https://sumora.example/ as its homepage"
shot=$(sed -n 's:.*<image type="source"[^>]*>https\://sumora\.example/\(.*\)</image>.*:\1:p' <<<"$metainfo")
archive=$(compgen -G "$release/*-site.tar.gz")
top=$(basename "$archive" .tar.gz)
[[ -n $shot ]] && tar -tzf "$archive" | grep -xF "$top/$shot" >/dev/null ||
  fail "the metainfo's screenshot '$shot' is not in the site archive"
if tar -xzOf "$archive" "$top/sw.js" | grep -F "$shot" >/dev/null; then fail "the service worker lists the screenshot $shot"; fi
site_release() {  # ADDRESS LOG: release.sh from the two sets for the site at ADDRESS
  SUMORA_SITE_URL=$1 "$root/tools/release.sh" --builds "$first" "$second" --out "$work/site/release" >"$2" 2>&1
}
if site_release https://elsewhere.example/ "$work/elsewhere.log"; then fail "release.sh took builds for another site"; fi
grep -qF 'not SUMORA_SITE_URL=https://elsewhere.example/' "$work/elsewhere.log" ||
  { cat "$work/elsewhere.log"; fail "release.sh failed, but not for the site's address"; }
[[ ! -e $work/site ]] || fail "release.sh wrote a release for another site"
site_release https://sumora.example "$work/asked.log" || { cat "$work/asked.log"; fail "release.sh refused builds for the site asked for"; }
grep -qF 'for the site at https://sumora.example/' "$work/asked.log" || { cat "$work/asked.log"; fail "release.sh did not name the site"; }
grep -qx ' SUMORA_SITE_URL="https://sumora.example"' "$work"/site/release/*.buildinfo || fail "the .buildinfo lacks the site's address"
rm -rf "$work/site"

echo "-- a tree with changes is refused"
# A repository of its own holding the tree as committed (or, in a run with
# local changes, as it is), so that nothing here touches this checkout.
clone=$work/clone
mkdir "$clone"
tree=$(git -C "$root" stash create)
git -C "$root" archive "${tree:-HEAD}" | tar -x -C "$clone"
g() { git -C "$clone" -c user.name=test -c user.email=test@sumora.invalid "$@"; }
g init -q && g add -A && g commit -q -m tree
dry() { (cd "$clone" && tools/release.sh --dry-run) >"$work/dry.log" 2>&1; }
dry || { cat "$work/dry.log"; fail "release.sh refused a clean tree"; }
grep -q "git tag -s v[0-9.]* $(g rev-parse HEAD)" "$work/dry.log" || { cat "$work/dry.log"; fail "no tagging command named"; }
for what in "Sumora.exe and the installer .* carry no Authenticode signature; to sign them, set SUMORA_SIGN_PKCS12=" \
            "SHA256SUMS has no SHA256SUMS.asc; to sign it, set SUMORA_SIGN_OPENPGP_KEY="; do
  grep -q "^release: would be UNSIGNED: $what" "$work/dry.log" || { cat "$work/dry.log"; fail "release.sh does not say: $what"; }
done
while IFS='|' read -r what change undo; do
  (cd "$clone" && eval "$change")
  if dry; then fail "release.sh accepted a tree with $what"; fi
  grep -q 'uncommitted changes or untracked files' "$work/dry.log" || { cat "$work/dry.log"; fail "$what: not refused as a changed tree"; }
  (cd "$clone" && eval "$undo")
  dry || { cat "$work/dry.log"; fail "release.sh refused the tree once $what was undone"; }
  echo "refused: $what"
done <<'EOF'
a changed file|echo >>README.md|git checkout -q README.md
a staged change|echo >>CHANGELOG.md && git add CHANGELOG.md|git reset -q --hard
an untracked file|touch notes.txt|rm notes.txt
a deleted file|rm LICENSE|git checkout -q LICENSE
EOF
[[ ! -e $clone/dist ]] || fail "release.sh --dry-run wrote $clone/dist"
echo "the release in $release passes"
