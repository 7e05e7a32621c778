#!/usr/bin/env bash
# Installs what is missing, builds Sumora and runs every test suite: once
# normally, once under AddressSanitizer and UBSan, once built for the browser
# (WebAssembly; the page in Chromium, Firefox and WebKit), once more built for Windows
# and run under Wine (SUMORA_SKIP_WINDOWS=1 skips that, for a quick local
# run), then each fuzz target for a bounded time.
# Each build is a preset of CMakePresets.json, in build/<preset>.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test

# The decimal-comma locale for the locale-independence run; without it that
# run reports itself as skipped.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "warning: could not generate de_DE.UTF-8"
fi

jobs=$(nproc)
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

echo "== Build and test =="
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== Build and test with sanitizers =="
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

echo "== Monkey: random use of the sanitizer build =="
# One fixed seed, and one drawn from the clock so that every run looks
# somewhere new; a failure prints its seed, which replays it:
#   tests/e2e/monkey.sh build/sanitize/ui/sumora build/sanitize/tests/ui/control_places SEED SECONDS
monkey_seconds=${SUMORA_MONKEY_SECONDS:-60}
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
for seed in 20261213 "$(date +%s)"; do
  echo "-- seed $seed for ${monkey_seconds}s"
  tests/e2e/monkey.sh build/sanitize/ui/sumora build/sanitize/tests/ui/control_places "$seed" "$monkey_seconds"
done
unset LSAN_OPTIONS

echo "== Sumora in the browser =="
# The engine and calculator in WebAssembly: their tests under node, and every
# result against the native build's; then the site in three engines, and a
# seeded monkey in the page (SUMORA_WEB_MONKEY_SECONDS, 30 s by default).
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
ctest --preset web -j "$jobs"
# For the record: on how many points the WebAssembly C library (musl) gives
# other bits than glibc, on the grid and on the fine grid.
ctest --preset web -R 'grid|fine_grid' -V | grep -E ' points: '
# The page's suite in each engine: Chromium, Firefox and WebKit (Safari's),
# each from Debian's packages, and the monkey in each.
for engine in chromium firefox webkit; do
  echo "-- the page in $engine"
  started=$SECONDS
  (cd tests/web && SUMORA_ENGINE=$engine node --test --test-concurrency=1)
  echo "-- the page in $engine: $((SECONDS - started)) s"
done
web_monkey_seconds=${SUMORA_WEB_MONKEY_SECONDS:-30}
for engine in chromium firefox webkit; do
  for seed in 20261214 "$(date +%s)"; do
    echo "-- page monkey in $engine, seed $seed for ${web_monkey_seconds}s; replay:"
    echo "   SUMORA_ENGINE=$engine node tests/web/monkey.mjs $seed $web_monkey_seconds"
    SUMORA_ENGINE=$engine node tests/web/monkey.mjs "$seed" "$web_monkey_seconds"
  done
done

echo "== Sumora for Windows, tested under Wine =="
if [[ ${SUMORA_SKIP_WINDOWS:-} == 1 ]]; then
  echo "SKIPPED: SUMORA_SKIP_WINDOWS=1 (a quick local run; CI never sets it)"
else
  # The static Qt it links: built once (about 35 minutes on two cores) and
  # cached under ~/.cache. Run again, it finds the cache at once and prints
  # only its prefix.
  tools/build-qt-windows.sh
  SUMORA_QT_WINDOWS=$(tools/build-qt-windows.sh | tail -n 1)
  export SUMORA_QT_WINDOWS
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j "$jobs"
  # A new Wine prefix is made once, before the tests start side by side.
  WINEPREFIX=$PWD/build/windows/wine tools/new-wine-prefix.sh
  ctest --preset windows -j "$jobs"
  # For the record: on how many grid points the Windows C library (as Wine
  # implements it) gives other bits than glibc; and the packages' sizes.
  ctest --preset windows -R grid -V | grep -E ' points: '
  ls -l build/windows/packages/Sumora-* | awk '{printf "%s: %.1f MB\n", $NF, $5 / 1e6}'
  # Random use of Sumora.exe under Wine, as the desktop monkey's: one fixed
  # seed and one drawn from the clock; each line below replays its run.
  windows_monkey_seconds=${SUMORA_WINDOWS_MONKEY_SECONDS:-60}
  for seed in 20261213 "$(date +%s)"; do
    echo "-- Windows monkey, seed $seed for ${windows_monkey_seconds}s; replay:"
    echo "   WINEPREFIX=\$PWD/build/windows/wine tests/e2e/wine_monkey.sh build/windows/ui/Sumora.exe build/windows/tests/ui/control_places.exe $seed $windows_monkey_seconds"
    WINEPREFIX=$PWD/build/windows/wine tests/e2e/wine_monkey.sh build/windows/ui/Sumora.exe \
      build/windows/tests/ui/control_places.exe "$seed" "$windows_monkey_seconds"
  done
fi

echo "== The same bytes from a second build =="
# One commit must build the same bytes in any folder. The site, the Debian
# package and (unless skipped above) Sumora.exe with its installer and zip
# are built again from scratch in build/reproduce, one level deeper and under
# other names than build/<preset>, without the tests, and compared byte for
# byte with what the suites above built and tested; no file may name the
# source folder. About four minutes on two busy cores.
again=build/reproduce
rm -rf "$again"
mkdir -p "$again"
compare=(tests/packaging/compare_builds.sh --absent "$(pwd -P)/")
pack() {  # NAME cpack-arguments...: the log in build/reproduce/NAME.log
  local log=$again/$1.log
  shift
  cpack "$@" >"$log" 2>&1 || { tail -n 30 "$log"; echo "FAIL: cpack $*"; exit 1; }
}
cmake --preset web -B "$again/web-site" >/dev/null
cmake --build "$again/web-site" --target site -j "$jobs" >/dev/null
"${compare[@]}" build/web/site "$again/web-site/site"
pack release-deb -G DEB --config build/release/CPackConfig.cmake -B "$again/release-deb"
cmake --preset release -B "$again/debian" -DBUILD_TESTING=OFF -DSUMORA_BENCH=OFF -DSUMORA_ACCURACY=OFF >/dev/null
cmake --build "$again/debian" -j "$jobs" >/dev/null
pack debian -G DEB --config "$again/debian/CPackConfig.cmake" -B "$again/debian/packages"
for deb in "$again"/release-deb/*.deb; do
  "${compare[@]}" "$deb" "$again/debian/packages/${deb##*/}"
done
if [[ ${SUMORA_SKIP_WINDOWS:-} != 1 ]]; then
  cmake --preset windows -B "$again/win64" -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$again/win64" -j "$jobs" >/dev/null
  pack win64 --config "$again/win64/CPackConfig.cmake" -B "$again/win64/packages"
  # Qt is linked in statically: nor may the exe name where Qt was built.
  compare+=(--absent "${SUMORA_QT_WINDOWS%/*}/")
  "${compare[@]}" build/windows/ui/Sumora.exe "$again/win64/ui/Sumora.exe"
  for package in build/windows/packages/Sumora-*-win64.{exe,zip}; do
    "${compare[@]}" "$package" "$again/win64/packages/${package##*/}"
  done
fi

echo "== Fuzz =="
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
fuzz_seconds=${SUMORA_FUZZ_SECONDS:-30}
for target in tests/engine/engine_fuzz tests/calculator/calculator_fuzz; do
  name=$(basename "$target")
  work=build/fuzz/$name-run
  mkdir -p "$work/corpus"
  echo "-- $name for ${fuzz_seconds}s"
  (cd "$work" && "../$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 corpus 2>&1 | tail -n 12)
done
echo "All test suites passed."
