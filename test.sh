#!/usr/bin/env bash
# Installs what is missing, builds Sumora and runs its test suites, stage by
# stage. With no argument it runs every stage, as CI does; named stages run
# alone, each doing its own set-up:
#   ./test.sh --list            the stages, a line each
#   ./test.sh web               the page's suites alone
#   ./test.sh web firefox       ... in one engine (or several: web firefox webkit)
#   ./test.sh native sanitize   two stages, in that order
# Each build is a preset of CMakePresets.json, in build/<preset>. At the end
# (or at a failure) a table gives each stage's seconds and how busy the
# machine's cores were meanwhile.
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)
engines_all=(chromium firefox webkit)

# --- Helpers ---------------------------------------------------------------

# Configures and builds a preset, incrementally: a stage that needs another
# stage's build makes it (or finds it made) without that stage's tests.
build() {  # PRESET [cmake-configure-arguments...]
  local preset=$1 fresh=()
  shift
  # A build for another Qt for Windows than the one now in the cache (a new
  # Debian version of it, say) starts afresh.
  if [[ $preset == windows && -f build/windows/CMakeCache.txt ]] &&
    ! grep -qxF "SUMORA_QT_WINDOWS:PATH=${SUMORA_QT_WINDOWS:-}" build/windows/CMakeCache.txt; then
    fresh=(--fresh)
  fi
  cmake --preset "$preset" "${fresh[@]}" "$@" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
}

# The static Qt for Windows, built once and cached under ~/.cache (about 14
# minutes on two cores, its host tools included). A run that will need it and finds no cache starts it
# at once in the background at the lowest priority, so that it takes only
# the cycles the earlier stages leave idle; the Windows stage waits for it.
qt_log=build/qt-windows.log
qt_pid_file=build/qt-windows.pid
start_qt_windows() {
  rm -f "$qt_pid_file"
  [[ ${SUMORA_SKIP_WINDOWS:-} == 1 ]] && return
  tools/build-qt-windows.sh --cached >/dev/null 2>&1 && return
  mkdir -p build
  echo "-- Qt for Windows is not in the cache: building it in the background (log: $qt_log)"
  nice -n 19 tools/build-qt-windows.sh >"$qt_log" 2>&1 &
  echo $! >"$qt_pid_file"
}
qt_windows() {  # prints the prefix, once the background build (if any) is done
  if [[ -f $qt_pid_file ]]; then
    # Polled, not waited for: the stage runs in a subshell, which cannot wait
    # for the main shell's child.
    local pid
    pid=$(<"$qt_pid_file")
    echo "-- waiting for the background Qt build (log: $qt_log)" >&2
    while kill -0 "$pid" 2>/dev/null; do sleep 5; done
    rm -f "$qt_pid_file"
    grep -E '^-- built in' "$qt_log" >&2 || true
    tools/build-qt-windows.sh --cached ||
      { tail -n 40 "$qt_log" >&2; echo "the background Qt build failed: $qt_log" >&2; return 1; }
    return
  fi
  tools/build-qt-windows.sh | tail -n 1
}

# Commands side by side, for runs that mostly wait or take one core each.
# side_start TITLE LOG DIR COMMAND... runs one in DIR in the background, its
# output in LOG; side_finish [LINES] waits for all started, prints each
# TITLE with its log (or the log's last LINES), and fails if any failed.
side_titles=() side_logs=() side_pids=()
side_start() {
  local title=$1 log=$2 dir=$3
  shift 3
  side_titles+=("$title")
  side_logs+=("$log")
  (cd "$dir" && exec "$@") >"$log" 2>&1 &
  side_pids+=($!)
}
side_finish() {
  local lines=${1:-} i failed=0
  for i in "${!side_pids[@]}"; do
    wait "${side_pids[$i]}" || { failed=1; echo "FAIL: ${side_titles[$i]%%$'\n'*}"; }
    echo "${side_titles[$i]}"
    if [[ -n $lines ]]; then tail -n "$lines" "${side_logs[$i]}"; else cat "${side_logs[$i]}"; fi
  done
  side_titles=() side_logs=() side_pids=()
  return "$failed"
}

# --- Stages: one function each, and one line each for --list ----------------

stages=(native sanitize monkey web fuzz windows reproduce release debian13)
declare -A about=(
  [native]="the program and every suite, optimised: engine, calculator, windows, packages, end to end, Orca, Wayland"
  [sanitize]="the same suites again under AddressSanitizer and UBSan"
  [monkey]="random use of the sanitizer build, a fixed seed and one from the clock (SUMORA_MONKEY_SECONDS)"
  [web]="WebAssembly under node, the page's suites and monkeys in Chromium, Firefox and WebKit, Orca on it in the first two (engines may follow: web firefox)"
  [fuzz]="the engine's, the calculator's and its number text's libFuzzer targets, side by side (SUMORA_FUZZ_SECONDS)"
  [windows]="Sumora.exe against a static Qt, its tests, installer, zip and monkey under Wine (SUMORA_SKIP_WINDOWS=1 skips)"
  [reproduce]="the site, the Debian package and the Windows files built again as a verifier would (a clone elsewhere, other file times, locale, time zone and user), compared byte for byte"
  [release]="tools/release.sh from the reproduce stage's two builds: bill of materials, checksums, site archive offline, refusals; signed with throwaway keys and verified, tampering caught"
  [debian13]="in a fresh Debian 13 root (tools/in-debian.sh): the native and web stages, then the .deb built here installed there with apt and used end to end"
)

stage_native() {
  build release
  ctest --preset release -j "$jobs"
}

stage_sanitize() {
  build sanitize
  ctest --preset sanitize -j "$jobs"
}

stage_monkey() {
  # A failure prints its seed, which replays it:
  #   tests/e2e/monkey.sh build/sanitize/ui/sumora build/sanitize/tools/places/control_places SEED SECONDS
  build sanitize
  local seconds=${SUMORA_MONKEY_SECONDS:-60} seed
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  for seed in 20261213 "$(date +%s)"; do
    echo "-- seed $seed for ${seconds}s"
    tests/e2e/monkey.sh build/sanitize/ui/sumora build/sanitize/tools/places/control_places "$seed" "$seconds"
  done
}

stage_web() {  # [ENGINE...]
  local engines=("$@")
  [[ ${#engines[@]} -gt 0 ]] || engines=("${engines_all[@]}")
  # The engine and calculator in WebAssembly: their tests under node, and
  # every result and number text against the native build's (which a setup
  # test of the web preset builds in build/web/native).
  build web
  ctest --preset web -j "$jobs"
  # For the record: on how many points the WebAssembly C library (musl) gives
  # other bits than glibc, on the grid and on the fine grid.
  ctest --preset web -R 'grid|fine_grid' -V | grep -E ' points: '
  # The page's drivers (Playwright, Selenium, pa11y) need node 20 or later;
  # Debian 12's own is 18. Where that is the node, they drive Debian 13's
  # browsers in a Debian 13 root instead, the whole stage run there.
  if (( $(node -p 'process.versions.node.split(".")[0]') < 20 )); then
    echo "NOTE: node $(node --version) is older than the page's drivers need (20): the page's suites run in a Debian 13 root"
    tools/in-debian.sh trixie ./test.sh web "${engines[@]}"
    return
  fi
  # The page's suite in each engine, the engines side by side: each mostly
  # waits on its browser or driver, and WebKit's alone takes about as long as
  # the other two together.
  local engine seed
  for engine in "${engines[@]}"; do
    side_start "-- the page in $engine; again alone: ./test.sh web $engine" "$PWD/build/web/suite-$engine.log" \
      tests/web env SUMORA_ENGINE="$engine" node --test --test-concurrency=1
  done
  side_finish
  # What the Orca screen reader says on the page, keys only, in each engine
  # it reads (one after the other: Orca runs once per user unless unshare
  # gives each its own process namespace).
  for engine in "${engines[@]}"; do
    [[ $engine == webkit ]] && continue
    echo "-- Orca on the page in $engine; again alone: tests/e2e/page_screen_reader.sh $engine"
    tests/e2e/page_screen_reader.sh "$engine" build/web/site && continue
    # Orca 48 in Chromium, on a busy machine of two cores, now and then
    # misses the focus that the page moves into a field it has just shown:
    # it stays in browse mode and takes the keys typed next as its own
    # commands ("6": the next heading of level 6). Then the run goes once
    # more, and the second must pass whole.
    local orca_major
    orca_major=$(orca --version 2>/dev/null | grep -oE '[0-9]+' | head -n 1 || true)
    [[ $engine == chromium && ${orca_major:-0} -ge 48 ]] || return 1
    echo "NOTE: $(orca --version 2>/dev/null) in Chromium: the run again, once"
    tests/e2e/page_screen_reader.sh "$engine" build/web/site
  done
  # A seeded monkey in each engine (SUMORA_WEB_MONKEY_SECONDS, 30 s by
  # default), the engines side by side, one seed after the other.
  local seconds=${SUMORA_WEB_MONKEY_SECONDS:-30} failed=0
  for seed in 20261214 "$(date +%s)"; do
    for engine in "${engines[@]}"; do
      side_start "-- page monkey in $engine, seed $seed for ${seconds}s; replay:
   SUMORA_ENGINE=$engine node tests/web/monkey.mjs $seed $seconds" "build/web/monkey-$engine-$seed.log" \
        . env SUMORA_ENGINE="$engine" node tests/web/monkey.mjs "$seed" "$seconds"
    done
    side_finish || failed=1
  done
  return "$failed"
}

stage_fuzz() {
  build fuzz
  # Each target is one process on one core: they run side by side, as many
  # at a time as there are cores. Each starts from the seeds and dictionary
  # beside its source (tests/fuzz_seeds.py writes the seeds); what a run
  # finds goes to the scratch corpus named first, so the tree's stays as
  # committed, which the end checks.
  local seconds=${SUMORA_FUZZ_SECONDS:-30} target source work started=0 failed=0 seeds_before
  seeds_before=$(sha256sum tests/*/*_fuzz_corpus/*)
  for target in engine/engine_fuzz calculator/calculator_fuzz calculator/number_text_fuzz; do
    source=$PWD/tests/$target
    work=build/fuzz/${target#*/}-run
    mkdir -p "$work/corpus"
    side_start "-- ${target#*/} for ${seconds}s" "$work/log" "$work" "../tests/$target" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -dict="$source.dict" corpus "${source}_corpus"
    if (( ++started % jobs == 0 )); then side_finish 12 || failed=1; fi
  done
  side_finish 12 || failed=1
  if [[ $(sha256sum tests/*/*_fuzz_corpus/*) != "$seeds_before" ]]; then
    echo "FAIL: a fuzz run changed the seed corpus in tests/"
    failed=1
  fi
  return "$failed"
}

stage_windows() {
  if [[ ${SUMORA_SKIP_WINDOWS:-} == 1 ]]; then
    echo "SKIPPED: SUMORA_SKIP_WINDOWS=1 (a quick local run; CI never sets it)"
    return
  fi
  SUMORA_QT_WINDOWS=$(qt_windows)
  export SUMORA_QT_WINDOWS
  build windows
  # A new Wine prefix is made once, before the tests start side by side.
  WINEPREFIX=$PWD/build/windows/wine tools/new-wine-prefix.sh
  ctest --preset windows -j "$jobs"
  # For the record: on how many grid points the Windows C library (as Wine
  # implements it) gives other bits than glibc; and the packages' sizes.
  ctest --preset windows -R grid -V | grep -E ' points: '
  ls -l build/windows/packages/Sumora-* | awk '{printf "%s: %.1f MB\n", $NF, $5 / 1e6}'
  # Random use of Sumora.exe under Wine, as the desktop monkey's: one fixed
  # seed and one drawn from the clock; each line below replays its run.
  local seconds=${SUMORA_WINDOWS_MONKEY_SECONDS:-60} seed
  for seed in 20261213 "$(date +%s)"; do
    echo "-- Windows monkey, seed $seed for ${seconds}s; replay:"
    echo "   WINEPREFIX=\$PWD/build/windows/wine tests/e2e/wine_monkey.sh build/windows/ui/Sumora.exe build/windows/tools/places/control_places.exe $seed $seconds"
    WINEPREFIX=$PWD/build/windows/wine tests/e2e/wine_monkey.sh build/windows/ui/Sumora.exe \
      build/windows/tools/places/control_places.exe "$seed" "$seconds"
  done
}

stage_reproduce() {
  # One commit must build the same bytes wherever a verifier builds it. The
  # site, the Debian package and (unless skipped) Sumora.exe with its
  # installer and zip are built again from scratch, as a verifier would:
  # from a real clone of the commit in another folder, its files carrying
  # other times, under another locale, time zone, user and home, without the
  # tests; and compared byte for byte with the first builds (made here if no
  # stage made them). No file may name either source folder.
  local windows=1
  [[ ${SUMORA_SKIP_WINDOWS:-} == 1 ]] && windows=0
  build web
  build release
  if ((windows)); then
    SUMORA_QT_WINDOWS=$(qt_windows)
    export SUMORA_QT_WINDOWS
    build windows
    # The installer and zip as the Windows stage makes them, unless it made
    # them from this very Sumora.exe since the commit whose time they record.
    local zip
    zip=$(compgen -G 'build/windows/packages/Sumora-*-win64.zip' || true)
    [[ -n $zip && $zip -nt build/windows/ui/Sumora.exe && $(stat -c %Y "$zip") -ge $(git log -1 --format=%ct) ]] ||
      cpack --config build/windows/CPackConfig.cmake -B build/windows/packages >/dev/null
  fi
  local again=build/reproduce
  rm -rf "$again"
  mkdir -p "$again"
  again=$(realpath "$again")
  # The clone: of the commit, or of the working tree as a commit when it has
  # changes (git stash create touches no ref), dated as the commit, whose
  # time the packages record; fetched through a ref of its own, since a
  # clone takes only what refs name.
  local commit source=$again/elsewhere/sumora-clone head_time
  head_time=@$(git log -1 --format=%ct)
  commit=$(GIT_COMMITTER_DATE=$head_time GIT_AUTHOR_DATE=$head_time git stash create)
  [[ -n $commit ]] || commit=$(git rev-parse HEAD)
  git update-ref refs/reproduce/tree "$commit"
  git init -q "$source"
  git -C "$source" fetch -q "$PWD" refs/reproduce/tree
  git -C "$source" checkout -q FETCH_HEAD
  git update-ref -d refs/reproduce/tree
  # Every file and folder gets a time of its own, years before the commit,
  # so that any file's time that reaches a build changes its bytes.
  python3 - "$source" <<'PY'
import os, sys
source = sys.argv[1]
paths = [source]
for folder, folders, files in os.walk(source):
    if folder == source:
        folders.remove('.git')
    paths += [os.path.join(folder, name) for name in sorted(folders) + sorted(files)]
for n, path in enumerate(paths):
    os.utime(path, (946684800 + 61 * n,) * 2, follow_symlinks=False)
PY
  # The verifier: another user (a user namespace maps this one to uid 1234,
  # so the packers run under fakeroot, as docs/releasing.md tells a user
  # to), with another name and home, locale and time zone (UTC+12:45 in
  # summer).
  local verifier=(env -u SOURCE_DATE_EPOCH HOME="$again/home/verifier" USER=verifier LOGNAME=verifier
    LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=Pacific/Chatham)
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && verifier+=(LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8)
  mkdir -p "$again/home/verifier"
  if unshare --user --map-user=1234 --map-group=1234 true 2>/dev/null; then
    verifier=(unshare --user --map-user=1234 --map-group=1234 "${verifier[@]}")
  else
    echo "-- note: no user namespace here: the second build runs as this user, under another name only"
  fi
  echo "-- the second build, in $source: ${verifier[*]}"
  # Its packages are packed on another file system, a tmpfs where there is
  # one, which lists a folder in another order and gives folders other
  # sizes; then copied beside the build.
  local packing=$again/packing
  if [[ $(stat -f -c %T /dev/shm 2>/dev/null) == tmpfs ]]; then
    packing=$(mktemp -d /dev/shm/sumora-reproduce.XXXXXX)
    trap "rm -rf '$packing'" EXIT
  else
    echo "-- note: no tmpfs at /dev/shm: the second build packs on the same file system"
  fi
  local compare=(tools/compare_builds.sh --absent "$(pwd -P)/" --absent "$source/")
  logged() {  # LOG FOLDER COMMAND...: run in FOLDER, its output in build/reproduce/LOG.log
    local log=$again/$1.log folder=$2
    shift 2
    (cd "$folder" && "$@") >>"$log" 2>&1 || { tail -n 30 "$log"; echo "FAIL: $* (in $folder)"; return 1; }
  }
  as_verifier() {  # LOG COMMAND...: in the clone, as the verifier
    local log=$1
    shift
    logged "$log" "$source" "${verifier[@]}" "$@"
  }
  as_verifier web cmake --preset web -B "$again/web-site"
  as_verifier web cmake --build "$again/web-site" --target site -j "$jobs"
  "${compare[@]}" build/web/site "$again/web-site/site"
  logged release-deb . cpack -G DEB --config build/release/CPackConfig.cmake -B "$again/release-deb"
  as_verifier debian cmake --preset release -B "$again/debian" \
    -DBUILD_TESTING=OFF -DSUMORA_BENCH=OFF -DSUMORA_ACCURACY=OFF
  as_verifier debian cmake --build "$again/debian" -j "$jobs"
  as_verifier debian fakeroot cpack -G DEB --config "$again/debian/CPackConfig.cmake" -B "$packing/debian"
  mkdir -p "$again/debian/packages"
  cp "$packing"/debian/*.deb "$again/debian/packages/"
  local deb package
  for deb in "$again"/release-deb/*.deb; do
    "${compare[@]}" "$deb" "$again/debian/packages/${deb##*/}"
  done
  if ((windows)); then
    as_verifier win64 cmake --preset windows -B "$again/win64" -DBUILD_TESTING=OFF
    as_verifier win64 cmake --build "$again/win64" -j "$jobs"
    as_verifier win64 fakeroot cpack --config "$again/win64/CPackConfig.cmake" -B "$packing/win64"
    mkdir -p "$again/win64/packages"
    cp "$packing"/win64/Sumora-*-win64.{exe,zip} "$again/win64/packages/"
    # Qt is linked in statically: nor may the exe name where Qt was built.
    compare+=(--absent "${SUMORA_QT_WINDOWS%/*}/")
    "${compare[@]}" build/windows/ui/Sumora.exe "$again/win64/ui/Sumora.exe"
    for package in build/windows/packages/Sumora-*-win64.{exe,zip}; do
      "${compare[@]}" "$package" "$again/win64/packages/${package##*/}"
    done
  fi
}

stage_release() {
  # A release folder as tools/release.sh makes it, from the two sets of
  # builds the reproduce stage compared rather than from two more builds
  # (it runs that stage first if this run did not), and its checks:
  # tests/packaging/check_release.sh, and check_signed_release.sh for one
  # signed with throwaway keys. tools/release.sh itself makes the two
  # builds from copies of the commit's source.
  if [[ ${SUMORA_SKIP_WINDOWS:-} == 1 ]]; then
    echo "SKIPPED: SUMORA_SKIP_WINDOWS=1: a release holds the Windows files"
    return
  fi
  # The builds name the address reserved for documentation, whatever site
  # address the caller has set for a release of their own.
  unset SUMORA_SITE_URL
  [[ " ${chosen[*]} " == *" reproduce "* ]] || stage_reproduce
  SUMORA_QT_WINDOWS=$(qt_windows)
  export SUMORA_QT_WINDOWS
  local sets=build/release-check
  rm -rf "$sets"
  mkdir -p "$sets/first" "$sets/second"
  ln -s "$PWD/build/web/site" "$sets/first/site"
  ln -s "$PWD/build/reproduce/web-site/site" "$sets/second/site"
  ln -s "$PWD"/build/reproduce/release-deb/*.deb "$PWD"/build/windows/packages/Sumora-*-win64.{exe,zip} "$sets/first/"
  ln -s "$PWD"/build/reproduce/debian/packages/*.deb "$PWD"/build/reproduce/win64/packages/Sumora-*-win64.{exe,zip} \
    "$sets/second/"
  # Unsigned, as without the release manager's keys (none of the caller's);
  # then signed with throwaway keys and checked as a verifier would.
  (unset "${!SUMORA_SIGN_@}"; tools/release.sh --builds "$sets/first" "$sets/second" --out "$sets/release")
  tests/packaging/check_release.sh "$sets/release" "$sets/first" "$sets/second"
  tests/packaging/check_signed_release.sh "$sets/first" "$sets/second" build/windows build/reproduce/win64 \
    build/windows/tools/places/control_places.exe
}

stage_debian13() {
  # Users run Debian 13 as well as 12: the suites run on its compilers,
  # libraries and tools, in a root made afresh from the package archive
  # (cached for a week), on a clean tree of the commit. The .deb that a
  # release ships is built on Debian 12, the older release, and must install
  # and work on 13: the release stage's, if this run made it, or one made
  # here from the release build.
  if [[ $(. /etc/os-release && echo "$VERSION_ID") == 13 ]]; then
    echo "SKIPPED: this machine is Debian 13, where every other stage has run"
    return
  fi
  local deb
  deb=$(compgen -G 'build/release-check/release/sumora_*_amd64.deb' || true)
  if [[ -z $deb || $(stat -c %Y "$deb") -lt $(git log -1 --format=%ct) ]]; then
    build release
    rm -rf build/release/deb-for-debian13
    cpack -G DEB --config build/release/CPackConfig.cmake -B build/release/deb-for-debian13 >/dev/null
    deb=$(compgen -G 'build/release/deb-for-debian13/sumora_*_amd64.deb')
  fi
  echo "-- the package for Debian 13: $deb"
  local web=(web "${web_engines[@]}")
  tools/in-debian.sh trixie ./test.sh native "${web[@]}"
  # The package into a root that has only what the end-to-end run needs
  # beside it, so that apt must bring in all that the package depends on.
  # The run reads the controls' places from the program that prints them,
  # as Debian 13 built it above.
  echo "== the package built on Debian 12, installed with apt into a fresh Debian 13 root"
  tools/in-debian.sh --packages e2e --with "$deb" \
    --with build/in-debian/trixie/changes/work/sumora/build/release/tools/places/control_places \
    trixie bash -euo pipefail -c '
      qt() { dpkg-query -W -f='\''${db:Status-Abbrev} ${Package} ${Version}\n'\'' "libqt6widgets6*" 2>/dev/null | grep "^ii" || true; }
      [[ -z $(qt) ]] || { echo "FAIL: Qt is in the root before the package"; exit 1; }
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /work/with/sumora_*_amd64.deb >/dev/null
      [[ -n $(qt) ]] || { echo "FAIL: apt installed the package without Qt"; exit 1; }
      dpkg-query -W sumora; qt
      tests/e2e/e2e.sh /usr/bin/sumora /work/with/control_places'
}

# --- The run ---------------------------------------------------------------

usage() {
  echo "usage: $0 [--list] [STAGE [ENGINE...]]..."
  echo "With no stage, every stage runs in this order: ${stages[*]}"
}

list() {
  local stage
  for stage in "${stages[@]}"; do
    printf '%-10s %s\n' "$stage" "${about[$stage]}"
  done
}

# The command line: stage names, each web followed by any engines.
chosen=()
web_engines=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --list) list; exit 0 ;;
    -h|--help) usage; list; exit 0 ;;
    chromium|firefox|webkit)
      [[ ${#chosen[@]} -gt 0 && ${chosen[-1]} == web ]] || { echo "$1: an engine follows 'web'" >&2; usage >&2; exit 2; }
      web_engines+=("$1") ;;
    *)
      [[ -v about[$1] ]] || { echo "$1: no such stage" >&2; usage >&2; list >&2; exit 2; }
      chosen+=("$1") ;;
  esac
  shift
done
[[ ${#chosen[@]} -gt 0 ]] || chosen=("${stages[@]}")

tools/install-deps.sh test

# The decimal-comma locale for the locale-independence run; without it that
# run reports itself as skipped.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "warning: could not generate de_DE.UTF-8"
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

for stage in "${chosen[@]}"; do
  [[ $stage == windows || $stage == reproduce || $stage == release ]] && { start_qt_windows; break; }
done

# Busy share of the cores this run may use (its CPU affinity, as taskset
# sets it) from /proc/stat: the idle columns against the rest.
cpus=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
cpu_ticks() {
  awk -v cpus="$cpus" '
    BEGIN {
      n = split(cpus, ranges, ",")
      for (i = 1; i <= n; i++) {
        m = split(ranges[i], ends, "-")
        for (c = ends[1]; c <= ends[m]; c++) allowed["cpu" c] = 1
      }
    }
    $1 in allowed { idle += $5 + $6; all += $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9 }
    END { print idle, all }' /proc/stat
}
timings=()
report() {
  local row total=0
  [[ ${#timings[@]} -gt 0 ]] || return 0
  echo
  printf '%-10s %8s %6s  %s\n' stage seconds busy result
  for row in "${timings[@]}"; do
    # shellcheck disable=SC2086
    set -- $row
    printf '%-10s %8d %5s%%  %s\n' "$1" "$2" "$3" "$4"
    total=$((total + $2))
  done
  printf '%-10s %8d\n' total "$total"
}

for stage in "${chosen[@]}"; do
  echo "== $stage: ${about[$stage]}"
  args=()
  [[ $stage == web ]] && args=("${web_engines[@]}")
  read -r idle0 all0 < <(cpu_ticks)
  started=$SECONDS
  set +e
  (set -e; "stage_$stage" "${args[@]}")
  status=$?
  set -e
  read -r idle1 all1 < <(cpu_ticks)
  busy=$(( all1 > all0 ? 100 - 100 * (idle1 - idle0) / (all1 - all0) : 0 ))
  if [[ $status -ne 0 ]]; then
    timings+=("$stage $((SECONDS - started)) $busy FAILED")
    report
    echo
    echo "FAIL: stage $stage (exit $status); run it again alone with: ./test.sh $stage${args[*]:+ ${args[*]}}"
    exit 1
  fi
  timings+=("$stage $((SECONDS - started)) $busy passed")
done
report
echo "All test suites passed: ${chosen[*]}"
