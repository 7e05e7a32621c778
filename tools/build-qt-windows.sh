#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows (MinGW-w64) from Debian 13 (trixie)'s
# own qt6-base source, the newest version its main and security archives
# offer, with Debian's security fixes and the Windows-only ones of
# tools/qt-patches. Only what Sumora needs is built: Core, Gui, Widgets, the
# windows platform plugin with accessibility, and testlib with the offscreen
# plugin for the window tests.
#
# A cross build of Qt runs the host's moc, rcc, uic and syncqt of the very same
# version. Where the installed qt6-base-dev is that version (Debian 13), they
# are taken from /usr; elsewhere (Debian 12 has 6.4) those tools alone are
# built natively from the same patched source, once, into a cache folder of
# their own.
#
# Both results are cached under ~/.cache (XDG_CACHE_HOME), in folders keyed by
# the source version, the patches, the compilers and the configure options; a
# second run finds them there in a moment. The prefix also holds Qt's own
# bill of materials (SPDX, sbom/), in licenses/ the licence texts of Qt and of
# the code it bundles, and in components.json the same facts for the
# release's bill of materials (tools/qt_licences.py). The last line printed
# is the prefix.
#
# Usage: tools/build-qt-windows.sh [-j JOBS] [--cached]
# --cached builds nothing: it prints the prefix if the cache holds it, and
# fails otherwise.
# SUMORA_QT_DEBIAN_VERSION=6.8.2+dfsg-9+deb13u2 asks for one version instead
# of the newest; SUMORA_DEBIAN_MIRROR and SUMORA_DEBIAN_SECURITY_MIRROR name
# other archives than deb.debian.org.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)
cached_only=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    -j) jobs=$2; shift 2 ;;
    --cached) cached_only=1; shift ;;
    *) echo "usage: $0 [-j JOBS] [--cached]" >&2; exit 2 ;;
  esac
done

fail() { echo "build-qt-windows: $*" >&2; exit 1; }

cxx=x86_64-w64-mingw32-g++-posix
command -v "$cxx" >/dev/null || fail "$cxx is missing (package g++-mingw-w64-x86-64)"
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/sumora
cache=$cache_root/qt-windows
mkdir -p "$cache"

# --- Which source ------------------------------------------------------------

# A private source list for trixie and its security archive, checked against
# Debian's archive keyring (which Debian 12's debian-archive-keyring already
# holds trixie's keys in); the system's apt configuration is left alone. The
# lists are kept in the cache, so that a later run only asks whether they
# changed, and a run without the network still knows the version.
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[[ -f $keyring ]] || fail "$keyring is missing (package debian-archive-keyring)"
apt_dir=$cache_root/debian-trixie-sources
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] ${SUMORA_DEBIAN_MIRROR:-http://deb.debian.org/debian} trixie main
deb-src [signed-by=$keyring] ${SUMORA_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security} trixie-security main
EOF
apt_options=(
  -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
  -o APT::Sandbox::User="$(id -un)" -qq
)
# One run at a time reads and updates the lists.
exec 9>"$apt_dir/lock"
flock 9
if ! apt-get "${apt_options[@]}" update 2>"$apt_dir/update.log"; then
  compgen -G "$apt_dir/lists/*Sources*" >/dev/null ||
    fail "could not read trixie's source index: $(tail -n 3 "$apt_dir/update.log")"
  echo "build-qt-windows: trixie's source index could not be updated; using the copy of $(date -r "$apt_dir/lists" +%F)" >&2
fi
if [[ -n ${SUMORA_QT_DEBIAN_VERSION:-} ]]; then
  version=$SUMORA_QT_DEBIAN_VERSION
else
  version=$(apt-cache "${apt_options[@]}" showsrc qt6-base 2>/dev/null |
    sed -n 's/^Version: //p' | sort -V | tail -n 1) || true
  [[ -n $version ]] || fail "trixie's source index offers no qt6-base"
fi
flock -u 9
upstream=${version%-*}         # 6.8.2+dfsg
qt_version=${upstream%%+*}     # 6.8.2

# Debian's security fixes are its patches with a CVE in their names
# (upstream_cve-2025-3512_....diff in trixie, cve-2023-24607.patch in
# bookworm), applied with the other backports of upstream fixes in the series
# (upstream_...), since a CVE fix may build on them; Debian's own patches are
# about packaging on Linux and are left out. Then the Windows-only fixes
# Debian's series does not carry, since Debian builds no Windows Qt.
security_patch='cve-[0-9]{4}-[0-9]+'
mapfile -t own_patches < <(cd "$root/tools/qt-patches" && ls -- *.patch)

# --- The host's tools ---------------------------------------------------------

# Host tools of the installed Qt when it is this version; otherwise built.
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
host_version=${host_version%-*}
host_native=0
if [[ ${host_version%%+*} == "$qt_version" ]] && [[ -x /usr/lib/qt6/libexec/moc ]]; then
  host_path=/usr
  host_cmake_dir=/usr/lib/$(gcc -print-multiarch)/cmake
  host_id="Debian's qt6-base-dev $host_version"
else
  host_native=1
  # Only what the cross build runs or imports; Core itself for uic. No GUI,
  # no network: nothing here links them.
  host_options=(
    -release -nomake examples -nomake tests -no-gui -no-widgets
    -no-pkg-config -no-icu -no-zstd -no-dbus -no-glib -qt-zlib -qt-pcre
    -no-feature-network -no-feature-sql -no-feature-testlib -no-feature-concurrent -no-feature-xml
  )
  host_targets=(moc rcc uic syncqt tracegen tracepointgen cmake_automoc_parser qlalr)
  host_id=$(printf '%s\n' "$version" "$(c++ --version | head -n 1)" "${host_options[@]}" "${host_targets[@]}" |
    cat - "$root"/tools/qt-patches/*.patch | sha256sum | cut -c1-12)
  host_path=$cache_root/qt-host/$qt_version-$host_id
  host_cmake_dir=$host_path/lib/cmake
fi

# --- The MinGW-w64 headers ------------------------------------------------------

# Qt 6.8's windows plugin takes the UI Automation interfaces (the providers a
# screen reader talks to) from the MinGW-w64 headers, as Qt 6.4 did not.
# Debian 12's (mingw-w64 10) lack most of them and name a parameter "new";
# mingw-w64 11 and later have them. Where the installed headers lack them,
# Qt is built with the four uiautomation headers of trixie's mingw-w64-common
# in front of the installed ones, which they need nothing newer from (COM
# declarations only: the functions behind them are looked up at run time).
uia_overlay=
uia_id=installed
mingw_include=/usr/share/mingw-w64/include
if ! grep -qw 'ISelectionProvider' "$mingw_include/uiautomationcore.h" 2>/dev/null; then
  headers_dir=$cache_root/debian-trixie-packages
  mkdir -p "$headers_dir/lists/partial" "$headers_dir/cache/archives/partial"
  echo "deb [signed-by=$keyring] ${SUMORA_DEBIAN_MIRROR:-http://deb.debian.org/debian} trixie main" \
    >"$headers_dir/sources.list"
  headers_apt=(
    -o Dir::Etc::SourceList="$headers_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
    -o Dir::State::Lists="$headers_dir/lists" -o Dir::Cache="$headers_dir/cache"
    -o Dir::State::status=/dev/null -o APT::Sandbox::User="$(id -un)" -qq
  )
  exec 8>"$headers_dir/lock"
  flock 8
  apt-get "${headers_apt[@]}" update 2>"$headers_dir/update.log" ||
    compgen -G "$headers_dir/lists/*Packages*" >/dev/null ||
    fail "could not read trixie's package index: $(tail -n 3 "$headers_dir/update.log")"
  uia_version=$(apt-cache "${headers_apt[@]}" show mingw-w64-common 2>/dev/null | sed -n 's/^Version: //p' |
    sort -V | tail -n 1)
  [[ -n $uia_version ]] || fail "trixie's package index offers no mingw-w64-common"
  uia_id="trixie's mingw-w64-common $uia_version"
  uia_overlay=$headers_dir/uiautomation-$uia_version
  if [[ ! -f $uia_overlay/uiautomation.h ]]; then
    rm -rf "$headers_dir/unpack" && mkdir -p "$headers_dir/unpack"
    (cd "$headers_dir/unpack" && apt-get "${headers_apt[@]}" download "mingw-w64-common=$uia_version") \
      2>>"$headers_dir/update.log" || fail "could not download trixie's mingw-w64-common $uia_version"
    dpkg-deb -x "$headers_dir"/unpack/mingw-w64-common_*.deb "$headers_dir/unpack/root"
    mkdir -p "$uia_overlay.new"
    cp "$headers_dir"/unpack/root/usr/share/mingw-w64/include/uiautomation*.h "$uia_overlay.new/"
    mv "$uia_overlay.new" "$uia_overlay"
    rm -rf "$headers_dir/unpack"
  fi
  flock -u 8
fi

# --- What is built --------------------------------------------------------------

# What the platform needs, nothing Sumora does not use. The repacked source
# has no wintab.h, hence no tablet events; direct2d stays on, since switching
# it off leaves QWindowsDirectWriteFontDatabase undefined at link time (6.4),
# but its separate platform plugin (direct2d1_1), which nothing loads, is not
# built. The widgets, dialogs and document formats Sumora never makes are
# switched off, all but those the windowsvista style names unconditionally
# (inputdialog, tableview, treeview). Qt is optimised for size: a calculator's
# windows do not need -O2, and -Os compiles in a sixth less time. Together
# these build Qt with a third less work than the whole of Core, Gui and
# Widgets at -O2. Qt's own hardening stays on (stack protector, libstdc++
# assertions, CET) but for -fstack-clash-protection, on which MinGW-w64's
# GCC 12 fails with an internal error (SEH unwind info), and which Windows
# does not need: its stack grows through guard pages that __chkstk probes
# page by page.
configure_options=(
  -static -static-runtime -release -optimize-size
  -nomake examples -nomake tests
  -no-pkg-config -no-icu -no-zstd -no-dbus -no-opengl
  -qt-zlib -qt-pcre -qt-libpng -qt-harfbuzz -qt-freetype -no-libjpeg
  -no-feature-network -no-feature-sql -no-feature-concurrent -no-feature-xml
  -no-feature-printsupport -no-feature-vulkan -no-feature-tabletevent
  -no-feature-direct2d1_1 -no-feature-gif -no-feature-ico
  -no-feature-calendarwidget -no-feature-colordialog -no-feature-columnview
  -no-feature-commandlinkbutton -no-feature-datawidgetmapper -no-feature-datetimeedit
  -no-feature-dial -no-feature-dockwidget -no-feature-errormessage -no-feature-filedialog
  -no-feature-fontcombobox -no-feature-fontdialog -no-feature-fscompleter
  -no-feature-graphicsview -no-feature-keysequenceedit -no-feature-lcdnumber
  -no-feature-listwidget -no-feature-mdiarea -no-feature-progressdialog
  -no-feature-splashscreen -no-feature-syntaxhighlighter -no-feature-tablewidget
  -no-feature-textbrowser -no-feature-toolbox -no-feature-treewidget -no-feature-undoview
  -no-feature-wizard -no-feature-filesystemmodel
  -no-feature-pdf -no-feature-textodfwriter -no-feature-textmarkdownreader
  -no-feature-textmarkdownwriter -no-feature-movie -no-feature-systemtrayicon
  -no-feature-undostack -no-feature-undogroup -no-feature-undocommand
  -no-feature-hijricalendar -no-feature-islamiccivilcalendar -no-feature-jalalicalendar
  -no-feature-sharedmemory -no-feature-systemsemaphore
  -no-feature-stack_clash_protection -no-feature-style-windows11
  -feature-testlib -feature-accessibility
  -sbom
)

# Hardened as Sumora itself (the top CMakeLists.txt): guarded stacks and
# checked string and memory calls. With MinGW-w64 both need libssp at link
# time, which the compiler driver adds when it sees the stack option there;
# the executable flags given here replace the toolchain's -static, so they
# repeat it.
hardening_flags="-fstack-protector-strong -D_FORTIFY_SOURCE=2"
hardening_link_flags="-fstack-protector-strong"

# Qt's objects name no folder of this machine: Qt believes itself installed
# at a fixed prefix (the static Sumora.exe carries it) and sees its source and
# build folders under /qt, so that Sumora.exe is the same wherever Qt was
# built.
logical_prefix=/sumora/qt-windows
path_map=/qt
# Qt 6.8 compresses its MIME database (compiled into Core, and into
# Sumora.exe) with CMake's archiving, whose gzip header carries the time of
# the build; the external gzip is run with -n, which leaves the time out.
# xmlstarlet, where installed, minifies that database first: its presence
# changes the bytes, so it is part of the cache key.
cmake_options=(-DQT_AVOID_CMAKE_ARCHIVING_API=ON)
command -v xmlstarlet >/dev/null && cmake_options+=(-DSUMORA_QT_MIME_MINIFIED_BY=xmlstarlet)

# rcc records each resource file's time, which is when this machine
# unpacked or patched it, unless SOURCE_DATE_EPOCH is set (as it also is for
# GCC's __DATE__ and CMake's timestamps): the time of the Debian version's
# changelog entry, fixed by the version.
source_date=debian-changelog

compiler_id=$("$cxx" --version | head -n 1)
key=$(printf '%s\n' "$version" "$compiler_id" "${configure_options[@]}" "$logical_prefix" "$path_map" \
  "$hardening_flags" "$hardening_link_flags" "$host_id" "$uia_id" "${cmake_options[@]}" "$source_date" |
  cat - "$toolchain" "$root"/tools/qt-patches/*.patch |
  sha256sum | cut -c1-12)
prefix=$cache/$qt_version-$key

if [[ -f $prefix/.complete && -f $prefix/components.json ]]; then
  echo "$prefix"
  exit 0
fi
((cached_only)) && exit 1

work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"

echo "== Qt $version for Windows: not in the cache, building it into $prefix"
start=$SECONDS

# apt checks every file against the signed index.
(cd "$work" && flock "$apt_dir/lock" apt-get "${apt_options[@]}" source --download-only "qt6-base=$version") \
  2>"$work/apt.log" ||
  fail "the source of qt6-base $version cannot be had from trixie's archives: $(tail -n 3 "$work/apt.log")"

echo "-- unpacking"
mkdir "$work/src"
tar -C "$work/src" --strip-components=1 -xf "$work"/qt6-base_"$upstream".orig.tar.*
tar -C "$work/src" -xf "$work"/qt6-base_"$version".debian.tar.*
mapfile -t patches < <(grep -vE '^[[:space:]]*(#|$)' "$work/src/debian/patches/series" |
  awk '{ print $1 }' | grep -iE "^upstream_|$security_patch" || true)
grep -qiE "$security_patch" <<<"${patches[*]}" ||
  fail "no security patches named in Debian's series: look at debian/patches/series"
for patch in "${patches[@]}"; do
  echo "-- applying Debian's $patch"
  patch -d "$work/src" -p1 --forward --quiet <"$work/src/debian/patches/$patch"
done
for patch in "${own_patches[@]}"; do
  echo "-- applying tools/qt-patches/$patch"
  patch -d "$work/src" -p1 --forward --quiet <"$root/tools/qt-patches/$patch"
done

SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$work/src/debian/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH

if ((host_native)) && [[ ! -f $host_path/.complete ]]; then
  # A build whose prefix is its own folder is used where it was built (Qt's
  # "non-prefix" build); only the tool targets are built in it.
  echo "-- host tools: building ${host_targets[*]} into $host_path"
  rm -rf "$host_path"
  mkdir -p "$host_path"
  (cd "$host_path" && "$work/src/configure" -prefix "$host_path" "${host_options[@]}") \
    >"$work/host-configure.log" 2>&1 ||
    { tail -n 40 "$work/host-configure.log" >&2; fail "the host tools' configure failed"; }
  cmake --build "$host_path" --parallel "$jobs" --target "${host_targets[@]}" >"$work/host-build.log" 2>&1 ||
    { grep -E -m 20 'error|Error' "$work/host-build.log" >&2; fail "the host tools' build failed"; }
  # The objects are not needed once linked; the tools, Core's library and
  # the CMake packages the cross build imports stay.
  find "$host_path" \( -name '*.o' -o -name '*.gch' \) -delete
  printf '%s\n' "$version" "${host_options[@]}" >"$host_path/.complete"
  echo "-- host tools built in $((SECONDS - start)) s"
fi

echo "-- configuring"
mkdir "$work/build"
# The overlay's path goes into no object (only its headers' text does).
include_flags=${uia_overlay:+-isystem $uia_overlay}
(cd "$work/build" && "$work/src/configure" -prefix "$logical_prefix" -extprefix "$prefix" -qt-host-path "$host_path" \
  "${configure_options[@]}" -- \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_C_FLAGS="-ffile-prefix-map=$work=$path_map $hardening_flags" \
  -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$work=$path_map $hardening_flags $include_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-static $hardening_link_flags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$hardening_link_flags" \
  -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" "${cmake_options[@]}") >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; fail "configure failed"; }

echo "-- building with $jobs jobs"
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
  { grep -E -m 20 'error|Error' "$work/build.log" >&2; tail -n 20 "$work/build.log" >&2; fail "build failed"; }
cmake --install "$work/build" >/dev/null
# grep reads all of nm's output: with -q it would stop at the first match,
# and nm's broken pipe would fail the pipeline.
x86_64-w64-mingw32-nm "$prefix/lib/libQt6Core.a" 2>/dev/null | grep ' U __stack_chk_fail$' >/dev/null ||
  fail "Qt's objects call no stack check: the hardening flags did not reach them"
sbom=$(compgen -G "$prefix/sbom/qtbase-*.spdx" | head -n 1) || fail "Qt wrote no bill of materials into $prefix/sbom"
# A static link carries Qt into every copy of Sumora.exe: its licences and
# where its source is go with it.
python3 "$root/tools/qt_licences.py" "$work/src" "$version" "$prefix/licenses" \
  --sbom "$sbom" --record "$prefix/components.json" \
  "${patches[@]}" "${own_patches[@]/#/tools/qt-patches/}"
cp "$root"/tools/qt-patches/*.patch "$prefix/licenses/"
printf '%s\n' "$version" "$compiler_id" "${configure_options[@]}" "$hardening_flags" "$host_id" "$uia_id" \
  >"$prefix/.complete"
echo "-- built in $((SECONDS - start)) s"
echo "$prefix"
