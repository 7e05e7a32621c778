#!/usr/bin/env bash
# Sumora end to end, as a person would use it: the real binary in a real X
# server (Xvfb) with a window manager (openbox), driven by xdotool, its
# result read back over the accessibility bus.
#   e2e.sh path/to/sumora
set -euo pipefail
binary=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

if [[ -z "${SUMORA_E2E_INNER:-}" ]]; then
  # A private X server and D-Bus session for this run; everything started
  # here ends with it.
  work=$(mktemp -d)
  trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
  Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$work/display" >/dev/null 2>&1 &
  for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
  export XDG_RUNTIME_DIR=$work
  SUMORA_E2E_INNER=1 dbus-run-session -- "$0" "$@" 2> >(grep -v '^dbus-daemon' >&2)
  exit
fi

trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
openbox >/dev/null 2>&1 &
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
fail() { echo "FAIL: $*"; exit 1; }

# Visible top-level windows of the program, as "WIDTHxHEIGHT id" lines.
windows_of() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null || true); do
    echo "$(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}') $id"
  done
}

calculator_of() { windows_of "$1" | awk '$1 ~ /^600x/ {print $2}' | head -n 1; }

# Waits up to 5 s for the program to end and sets exit_code.
wait_exit() {
  local pid=$1 state
  for _ in $(seq 50); do
    state=$(ps -o stat= -p "$pid" 2>/dev/null || true)
    [[ -z $state || $state == Z* ]] && break
    sleep 0.1
  done
  [[ -z $state || $state == Z* ]] || fail "the program did not end"
  wait "$pid" && exit_code=0 || exit_code=$?
}

sleep 1  # the window manager settles

echo "-- run 1: splash, a t calculation, Ctrl+Q"
start=$(date +%s.%N)
"$binary" 2>/dev/null &
pid=$!
sleep_until() { local t; t=$(awk "BEGIN {print $start + $1 - $(date +%s.%N)}"); [[ $t == -* ]] || sleep "$t"; }
sleep_until 1
shown=$(windows_of "$pid")
[[ $(wc -l <<<"$shown") -eq 1 && $shown == 350x200* ]] || fail "at 1 s expected the splash alone, saw: $shown"
echo "at 1 s: the splash alone"
sleep_until 4.5
shown=$(windows_of "$pid")
window=$(calculator_of "$pid")
[[ -n $window ]] || fail "at 4.5 s no calculator window: $shown"
grep -q '^350x200' <<<"$shown" && fail "at 4.5 s the splash is still shown"
echo "at 4.5 s: the calculator alone"

xdotool windowactivate --sync "$window"
content_y=$(( $(xwininfo -id "$window" | awk '/Height:/ {print $2}') - 400 ))
click() { xdotool mousemove --window "$window" "$1" "$(( $2 + content_y ))" click 1; sleep 0.3; }
click 90 198                # t
xdotool type --delay 60 "10"
click 500 196               # the statistic field
xdotool type --delay 60 "2.228"
xdotool key Return
sleep 0.5
result=$("$here/read_accessible_text.py" p)
[[ $result == ".0500" ]] || fail "result read back: '$result'"
echo "result read over the accessibility bus: $result"

xdotool key ctrl+q
wait_exit "$pid"
[[ $exit_code == 0 ]] || fail "Ctrl+Q ended with exit code $exit_code"
echo "Ctrl+Q: exit code 0"

echo "-- run 2: the calculator's close button"
"$binary" 2>/dev/null &
pid=$!
for _ in $(seq 80); do window=$(calculator_of "$pid"); [[ -n $window ]] && break; sleep 0.1; done
[[ -n $window ]] || fail "no calculator window"
xdotool windowactivate --sync "$window"
sleep 0.3
# The close button is the right-most button of the frame's title bar,
# just above the window's top right corner.
read -r left top width < <(xwininfo -id "$window" |
  awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} END {print x, y, w}')
xdotool mousemove $(( left + width - 10 )) $(( top - 10 )) click 1
wait_exit "$pid"
[[ $exit_code == 0 ]] || fail "the close button ended with exit code $exit_code"
echo "close button: exit code 0"
echo "end to end: passed"
