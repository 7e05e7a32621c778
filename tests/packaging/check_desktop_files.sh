#!/usr/bin/env bash
# The Linux desktop entry and the generated AppStream metainfo pass their
# validators (AppStream warnings fail; pedantic notes are accepted), and the
# metainfo names this release.
#   check_desktop_files.sh DESKTOP_FILE METAINFO VERSION RELEASE_DATE
set -euo pipefail
desktop=$1
metainfo=$2
version=$3
date=$4
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
grep -qF "<release version=\"$version\" date=\"$date\"/>" "$metainfo" ||
  { echo "metainfo lacks release $version of $date"; exit 1; }
