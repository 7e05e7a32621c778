#!/usr/bin/env bash
# cpack makes a Debian package that holds the program, its pictures, its
# desktop entry, metainfo, icons, manual page, changelog and copyright,
# declares its library dependencies, and that lintian accepts without an
# error or warning (info and pedantic tags are printed), and whose program
# hardening-check finds hardened.
set -euo pipefail
build=$1
version=$2
compiler=$3    # the one that built the program
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/*.deb)
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/sumora ./usr/share/sumora/Curve.png ./usr/share/sumora/SumoraSmTitle@2x.png \
            ./usr/share/sumora/icons/sumora-48.png ./usr/share/applications/org.sumora.sumora.desktop \
            ./usr/share/metainfo/org.sumora.sumora.metainfo.xml \
            ./usr/share/icons/hicolor/16x16/apps/org.sumora.sumora.png \
            ./usr/share/icons/hicolor/256x256/apps/org.sumora.sumora.png \
            ./usr/share/icons/hicolor/scalable/apps/org.sumora.sumora.svg \
            ./usr/share/man/man1/sumora.1.gz ./usr/share/doc/sumora/copyright \
            ./usr/share/doc/sumora/changelog.gz; do
  grep -qF " $path" <<<"$contents" || { echo "missing from the package: $path"; exit 1; }
done
depends=$(dpkg-deb --field "$deb" Depends)
grep -q libqt6widgets6 <<<"$depends" || { echo "Depends lacks Qt: $depends"; exit 1; }
[[ $(dpkg-deb --field "$deb" Version) == "$version" ]] || { echo "package version is not $version"; exit 1; }
# The packaged program as Debian's hardening-check sees it: any "no" fails.
# Control-flow protection is asked for only where the C library's start
# files carry it: the linker marks a program IBT and SHSTK only when every
# object it links is, and Debian 12's Scrt1.o and crti.o are not, whatever
# flags the program's own objects have.
dpkg-deb -x "$deb" "$out/root"
hardening_options=()
readelf -n "$("$compiler" -print-file-name=Scrt1.o)" | grep 'x86 feature: IBT, SHSTK' >/dev/null ||
  hardening_options+=(--nocfprotection)
# Branch protection (BTI and PAC, -mbranch-protection) is an AArch64
# feature: hardening-check 2.25 (Debian 13) asks for it on every
# architecture, and no amd64 program can have it.
if [[ $(dpkg --print-architecture) != arm64 ]] &&
  [[ $(hardening-check --help 2>&1 || true) == *--nobranchprotection* ]]; then
  hardening_options+=(--nobranchprotection)
fi
# Fortify works through the optimiser: the sanitizer build, unoptimised (and
# whose AddressSanitizer checks those calls itself), has no fortified calls.
grep -qx 'CMAKE_BUILD_TYPE:STRING=Debug' "$build/CMakeCache.txt" && hardening_options+=(--nofortify)
hardening-check "${hardening_options[@]}" "$out/root/usr/bin/sumora" ||
  { echo "hardening-check: the packaged program lacks a protection"; exit 1; }
lintian --fail-on error,warning --display-info --pedantic "$deb" 2> >(grep -v 'root privileges' >&2)
echo "package $(basename "$deb") is complete; Depends: $depends"
