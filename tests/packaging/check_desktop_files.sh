#!/usr/bin/env bash
# The Linux desktop entry and the generated AppStream metainfo pass their
# validators with nothing to say, pedantic notes included, and the metainfo
# names this release, and the site as its homepage and its screenshot's home.
#   check_desktop_files.sh DESKTOP_FILE METAINFO VERSION RELEASE_DATE SITE_URL
set -euo pipefail
desktop=$1
metainfo=$2
version=$3
date=$4
site=${5%/}/
export LC_ALL=C.UTF-8  # the validators' messages in English, as matched below
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(desktop-file-validate "$desktop" 2>&1) || { echo "$out"; fail "desktop-file-validate refuses $desktop"; }
[[ -z $out ]] || { echo "$out"; fail "desktop-file-validate has something to say about $desktop"; }

out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || { echo "$out"; fail "appstreamcli refuses $metainfo"; }
grep -q '^✔ Validation was successful' <<<"$out" || { echo "$out"; fail "appstreamcli printed no pass line"; }
issues=$(grep -v -e '^✔ Validation was successful' -e '^$' <<<"$out" || true)
# AppStream 0.16 (Debian 12) is older than the <developer> tag that 1.0 asks
# for (without it 1.0 notes "developer-info-missing"), and calls it unknown:
# that note alone is let through, and only there.
validator=$(appstreamcli --version | sed -n 's/^AppStream version: //p')
if dpkg --compare-versions "$validator" lt 1.0; then
  issues=$(grep -Ev '^I: [^:]+:[0-9]+: unknown-tag developer$' <<<"$issues" || true)
fi
[[ -z $issues ]] || { echo "$out"; fail "appstreamcli $validator has something to say about $metainfo"; }

grep -qF "<release version=\"$version\" date=\"$date\"/>" "$metainfo" ||
  fail "metainfo lacks release $version of $date"
grep -qF "<url type=\"homepage\">$site</url>" "$metainfo" || fail "metainfo's homepage is not $site"
shot=$(sed -n 's:.*<image type="source"[^>]*>\(.*\)</image>.*:\1:p' "$metainfo")
[[ $shot == "$site"?*.png ]] || fail "metainfo's screenshot '$shot' is not a PNG under $site"
echo "desktop entry and metainfo pass (appstream $validator); homepage $site"
