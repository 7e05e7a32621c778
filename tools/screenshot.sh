#!/usr/bin/env bash
# Takes docs/screenshot.png: the calculator window showing a t result, in a
# real X server (Xvfb) with a light window manager, driven through the
# end-to-end driver. Given a Sumora.exe, takes docs/screenshot-windows.png of
# it under Wine.
# Needs: the end-to-end packages of tools/install-deps.sh test, imagemagick,
# and a built build/release/ui/sumora (./test.sh native builds it; ./run.sh
# builds the program alone, in build/app, without control_places), or
# build/windows/ui/Sumora.exe; control_places is taken from the same build.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/release/ui/sumora}")
here=$PWD
[[ -n "${SUMORA_SESSION_WORK:-}" ]] || exec /usr/bin/python3 tools/x11/driver session x --wm -- "$0" "$binary"
trap 'kill $(jobs -p) 2>/dev/null || true; [[ -z ${WINEPREFIX:-} ]] || /usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
places=$SUMORA_SESSION_WORK/places.json
driver() { /usr/bin/python3 "$here/tools/x11/driver" --places "$places" "$@"; }

output=docs/screenshot.png
run=("$binary")
places_program=$(dirname "$binary")/../tools/places/control_places
program=()  # how the driver finds the program's windows
if [[ $binary == *.exe ]]; then
  output=docs/screenshot-windows.png
  # Under Wine the process is Wine's, so the window is found by its class; and
  # without an accessibility bus, controls are placed by the layout.
  program=(--class '^sumora\.exe$')
  export WINEPREFIX=$SUMORA_SESSION_WORK/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  tools/new-wine-prefix.sh
  run=(/usr/lib/wine/wine64 "$binary")
  places_program=(/usr/lib/wine/wine64 "$places_program.exe")
fi
"${places_program[@]}" >"$places" 2>/dev/null

"${run[@]}" >/dev/null 2>&1 &
pid=$!
[[ ${#program[@]} -gt 0 ]] || program=(--pid "$pid")
window=$(driver window calculator "${program[@]}" --wait 60 --while-running "$pid")
placed=()
[[ $binary != *.exe ]] || placed=(--window "$window")
driver activate "$window" || true
sleep 0.5

driver click t "${placed[@]}"
driver type --delay 80 10
driver click "Value of the test statistic" "${placed[@]}"
driver type --delay 80 2.228
driver key Return
sleep 0.5
driver screenshot "$window" "$output"
echo "wrote $output"
