#!/usr/bin/env bash
# Takes docs/screenshot.png: the calculator window showing a t result, in a
# real X server (Xvfb) with a light window manager, driven through the
# end-to-end driver. Given a Sumora.exe, takes docs/screenshot-windows.png of
# it under Wine.
# Needs: the end-to-end packages of tools/install-deps.sh test, imagemagick,
# and a built build/release/ui/sumora (./test.sh or ./run.sh builds it), or
# build/windows/ui/Sumora.exe with build/windows/tests/ui/control_places.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/release/ui/sumora}")
driver=$PWD/tests/e2e/driver.py
[[ -n "${SUMORA_SESSION_WORK:-}" ]] || exec "$driver" session x --wm -- "$0" "$binary"
trap 'kill $(jobs -p) 2>/dev/null || true; [[ -z ${WINEPREFIX:-} ]] || /usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT

output=docs/screenshot.png
run=("$binary")
if [[ $binary == *.exe ]]; then
  output=docs/screenshot-windows.png
  export WINEPREFIX=$SUMORA_SESSION_WORK/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  run=(/usr/lib/wine/wine64 "$binary")
  /usr/lib/wine/wine64 "$(dirname "$binary")/../tests/ui/control_places.exe" >"$SUMORA_SESSION_WORK/places.json" 2>/dev/null
  export SUMORA_PLACES=$SUMORA_SESSION_WORK/places.json
fi

"${run[@]}" >/dev/null 2>&1 &
pid=$!
window=""
for _ in $(seq 300); do
  if [[ -n ${SUMORA_PLACES:-} ]]; then
    window=$("$driver" window calculator --class '^sumora\.exe$')
  else
    window=$("$driver" window calculator "$pid")
  fi
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "no calculator window" >&2; exit 1; }
export SUMORA_WINDOW=$window
xdotool windowactivate --sync "$window"
sleep 0.5

"$driver" click t
xdotool type --delay 80 "10"
"$driver" click "Value of the test statistic"
xdotool type --delay 80 "2.228"
xdotool key Return
sleep 0.5
import -window "$window" -frame "$output" 2>/dev/null || import -window "$window" "$output"
echo "wrote $output"
