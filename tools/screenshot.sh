#!/usr/bin/env bash
# Takes docs/screenshot.png: the calculator window showing a t result, in a
# real X server (Xvfb) with a light window manager, driven by xdotool.
# Given a Sumora.exe, takes docs/screenshot-windows.png of it under Wine.
# Needs: xvfb openbox xdotool imagemagick (Debian packages) and a built
# build/release/ui/sumora (./test.sh or ./run.sh builds it), or wine64 and
# build/windows/ui/Sumora.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/release/ui/sumora}
display=:${SUMORA_DISPLAY:-97}
output=docs/screenshot.png
run=("$binary")
if [[ $binary == *.exe ]]; then
  output=docs/screenshot-windows.png
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  WINEPREFIX=$(mktemp -d)
  run=(/usr/lib/wine/wine64 "$binary")
fi

Xvfb "$display" -screen 0 800x600x24 -nolisten tcp &
trap 'kill $(jobs -p) 2>/dev/null || true; [[ -z ${WINEPREFIX:-} ]] || { /usr/lib/wine/wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX"; }' EXIT
export DISPLAY=$display
sleep 1
openbox >/dev/null 2>&1 &
sleep 1
"${run[@]}" &
# The calculator window: the one 600 pixels wide (under Wine the splash is
# named Sumora too).
window=""
for _ in $(seq 300); do
  for id in $(xdotool search --onlyvisible --name '^Sumora$' 2>/dev/null || true); do
    [[ $(xwininfo -id "$id" | awk '/Width:/ {print $2}') == 600 ]] && window=$id
  done
  [[ -n $window ]] && break
  sleep 0.1
done
xdotool windowactivate --sync "$window"
sleep 0.5

# Offsets of the content area inside the window (a menu bar may sit above it).
content_y=$(( $(xwininfo -id "$window" | awk '/Height:/ {print $2}') - 400 ))
click() { xdotool mousemove --window "$window" "$1" "$(( $2 + content_y ))" click 1; sleep 0.3; }
click 90 198            # the t radio button
xdotool type --delay 80 "10"
click 500 196           # zEdit
xdotool type --delay 80 "2.228"
xdotool key Return
sleep 0.5
import -window "$window" -frame "$output" 2>/dev/null || import -window "$window" "$output"
echo "wrote $output"
