#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows (MinGW-w64) from Debian's own
# qt6-base source, of exactly the version of the installed qt6-base-dev, whose
# tools (moc, rcc, uic) the cross build uses. Only what Sumora needs is built:
# Core, Gui, Widgets, the windows platform plugin with accessibility, and
# testlib with the offscreen plugin for the window tests.
#
# The result is cached under ~/.cache (XDG_CACHE_HOME), in a folder keyed by
# the source version, the compiler and the configure options; a second run
# finds it there in a moment. The prefix also holds, in licenses/, the licence
# texts of Qt and of the code it bundles, and in components.json the same
# facts for the release's bill of materials (tools/qt_licences.py). The last
# line printed is the prefix.
#
# Usage: tools/build-qt-windows.sh [-j JOBS] [--cached]
# --cached builds nothing: it prints the prefix if the cache holds it, and
# fails otherwise.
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

version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) ||
  fail "qt6-base-dev is not installed: its version decides which Qt source to build"
upstream=${version%-*}         # 6.4.2+dfsg
qt_version=${upstream%%+*}     # 6.4.2
cxx=x86_64-w64-mingw32-g++-posix
command -v "$cxx" >/dev/null || fail "$cxx is missing (package g++-mingw-w64-x86-64)"

# What the platform needs, nothing Sumora does not use. The repacked source
# has no wintab.h, hence no tablet events; direct2d stays on, since switching
# it off leaves QWindowsDirectWriteFontDatabase undefined at link time (6.4),
# but its separate platform plugin (direct2d1_1), which nothing loads, is not
# built. The widgets, dialogs and document formats Sumora never makes are
# switched off, all but those the windowsvista style names unconditionally
# (inputdialog, tableview, treeview). Qt is optimised for size: a calculator's
# windows do not need -O2, and -Os compiles in a sixth less time. Together
# these build Qt with a third less work than the whole of Core, Gui and
# Widgets at -O2.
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
  -feature-testlib -feature-accessibility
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

compiler_id=$("$cxx" --version | head -n 1)
key=$(printf '%s\n' "$version" "$compiler_id" "${configure_options[@]}" "$logical_prefix" "$path_map" \
  "$hardening_flags" "$hardening_link_flags" |
  cat - "$toolchain" |
  sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/sumora/qt-windows
prefix=$cache/$qt_version-$key

if [[ -f $prefix/.complete && -f $prefix/components.json ]]; then
  echo "$prefix"
  exit 0
fi
((cached_only)) && exit 1

mkdir -p "$cache"
work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"

echo "== Qt $version for Windows: not in the cache, building it into $prefix"

# A private source list for the archive the installed package came from; the
# system's apt configuration and lists are left alone.
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
apt-cache policy qt6-base-dev | awk -v v="$version" '
  $1 == "***" && $2 == v { here = 1; next }
  here && /^ +[0-9]+ [a-z]+:\/\// { split($3, s, "/"); print "deb-src", $2, s[1], s[2]; next }
  here && /^ +[0-9]+ \// { next }
  here { exit }' >"$work/apt/sources.list"
[[ -s $work/apt/sources.list ]] || fail "no archive offers qt6-base $version (apt-cache policy qt6-base-dev)"
apt_options=(
  -o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
  -o APT::Sandbox::User="$(id -un)" -qq
)
apt-get "${apt_options[@]}" update 2>"$work/apt.log" ||
  fail "could not read the source index of $(cut -d' ' -f2-3 "$work/apt/sources.list" | sort -u | tr '\n' ' ')"
# apt checks every file against the signed index.
(cd "$work" && apt-get "${apt_options[@]}" source --download-only "qt6-base=$version") 2>>"$work/apt.log" ||
  fail "the source of qt6-base $version cannot be had from $(cut -d' ' -f2 "$work/apt/sources.list" | sort -u | tr '\n' ' ')"

echo "-- unpacking"
mkdir "$work/src"
tar -C "$work/src" --strip-components=1 -xf "$work"/qt6-base_"$upstream".orig.tar.*
tar -C "$work/src" -xf "$work"/qt6-base_"$version".debian.tar.*
# Debian's security fixes; the rest of its patches are about Linux packaging.
mapfile -t patches < <(grep -iE '^cve-' "$work/src/debian/patches/series" || true)
[[ ${#patches[@]} -gt 0 ]] || fail "no security patches named in Debian's series: look at debian/patches"
for patch in "${patches[@]}"; do
  echo "-- applying $patch"
  patch -d "$work/src" -p1 --forward --quiet <"$work/src/debian/patches/$patch"
done

echo "-- configuring"
mkdir "$work/build"
(cd "$work/build" && "$work/src/configure" -prefix "$logical_prefix" -extprefix "$prefix" -qt-host-path /usr \
  "${configure_options[@]}" -- \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_C_FLAGS="-ffile-prefix-map=$work=$path_map $hardening_flags" \
  -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$work=$path_map $hardening_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-static $hardening_link_flags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$hardening_link_flags" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; fail "configure failed"; }

echo "-- building with $jobs jobs"
start=$SECONDS
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
  { grep -E -m 20 'error|Error' "$work/build.log" >&2; tail -n 20 "$work/build.log" >&2; fail "build failed"; }
cmake --install "$work/build" >/dev/null
# grep reads all of nm's output: with -q it would stop at the first match,
# and nm's broken pipe would fail the pipeline.
x86_64-w64-mingw32-nm "$prefix/lib/libQt6Core.a" 2>/dev/null | grep ' U __stack_chk_fail$' >/dev/null ||
  fail "Qt's objects call no stack check: the hardening flags did not reach them"
# A static link carries Qt into every copy of Sumora.exe: its licences and
# where its source is go with it.
python3 "$root/tools/qt_licences.py" "$work/src" "$version" "$prefix/licenses" \
  --record "$prefix/components.json" "${patches[@]}"
printf '%s\n' "$version" "$compiler_id" "${configure_options[@]}" "$hardening_flags" >"$prefix/.complete"
echo "-- built in $((SECONDS - start)) s"
echo "$prefix"
