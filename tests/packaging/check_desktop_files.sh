#!/usr/bin/env bash
# The Linux desktop entry and AppStream metainfo pass their validators
# (AppStream warnings fail; pedantic notes are accepted).
set -euo pipefail
resources=$1
desktop-file-validate "$resources/linux/org.sumora.Sumora.desktop"
appstreamcli validate --no-net "$resources/linux/org.sumora.Sumora.metainfo.xml"
