#!/usr/bin/env bash
# The Linux desktop entry and the generated AppStream metainfo pass their
# validators (AppStream warnings fail; pedantic notes are accepted), and the
# metainfo names this release.
set -euo pipefail
desktop=$1
metainfo=$2
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
grep -qF '<release version="3.0" date="2026-12-13"/>' "$metainfo" || { echo "metainfo lacks release 3.0"; exit 1; }
