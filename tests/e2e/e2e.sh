#!/usr/bin/env bash
# Sumora end to end, as people use it: the real binary in a real X server
# (Xvfb) with a window manager (openbox), driven by xdotool, by an
# assistive tool over AT-SPI alone, and listened to by the Orca screen
# reader.
#   e2e.sh path/to/sumora
set -euo pipefail
binary=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
desktop_file=$here/../../resources/linux/org.sumora.Sumora.desktop

[[ -n "${SUMORA_SESSION_WORK:-}" ]] || exec "$here/x_session.sh" "$0" "$@"
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
work=$SUMORA_SESSION_WORK
openbox >/dev/null 2>&1 &
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
fail() { echo "FAIL: $*"; exit 1; }
atspi() { "$here/atspi.py" "$@"; }

# Visible top-level windows of the program, as "WIDTHxHEIGHT id" lines.
windows_of() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null || true); do
    echo "$(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}') $id"
  done
}

calculator_of() { windows_of "$1" | awk '$1 ~ /^600x/ {print $2}' | head -n 1; }
splash_of() { windows_of "$1" | awk '$1 == "350x200" {print $2}' | head -n 1; }

start() {
  "$binary" 2>"$work/stderr" &
  pid=$!
}

wait_for_calculator() {
  for _ in $(seq 80); do window=$(calculator_of "$pid"); [[ -n $window ]] && break; sleep 0.1; done
  [[ -n $window ]] || fail "no calculator window"
  xdotool windowactivate --sync "$window"
  sleep 0.3
  content_y=$(( $(xwininfo -id "$window" | awk '/Height:/ {print $2}') - 400 ))
}

click() { xdotool mousemove --window "$window" "$1" "$(( $2 + content_y ))" click 1; sleep 0.3; }

# Waits up to 5 s for the program to end and checks its exit code is 0.
expect_exit_0() {
  local state
  for _ in $(seq 50); do
    state=$(ps -o stat= -p "$pid" 2>/dev/null || true)
    [[ -z $state || $state == Z* ]] && break
    sleep 0.1
  done
  [[ -z $state || $state == Z* ]] || fail "$1: the program did not end"
  wait "$pid" && exit_code=0 || exit_code=$?
  [[ $exit_code == 0 ]] || fail "$1 ended with exit code $exit_code"
  [[ ! -s "$work/stderr" ]] || fail "$1: the program printed: $(head -c 500 "$work/stderr")"
  echo "$1: exit code 0"
}

# Window ids from the bottom of the stack to the top.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
above() { # is window $1 above window $2?
  local order; order=$(stacking)
  local a b i=0
  for id in $order; do
    (( id == $1 )) && a=$i
    (( id == $2 )) && b=$i
    i=$((i + 1))
  done
  [[ -n ${a:-} && -n ${b:-} ]] && (( a > b ))
}

sleep 1  # the window manager settles

echo "-- run 1: splash, a t calculation by keyboard and mouse, About, Ctrl+Q"
start_time=$(date +%s.%N)
start
sleep_until() { local t; t=$(awk "BEGIN {print $start_time + $1 - $(date +%s.%N)}"); [[ $t == -* ]] || sleep "$t"; }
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

wm_class=$(xprop -id "$window" WM_CLASS | sed 's/.*= //')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
[[ $wm_class == *"\"$startup_class\"" ]] || fail "WM_CLASS $wm_class does not match StartupWMClass=$startup_class"
echo "WM_CLASS $wm_class matches the desktop entry"

wait_for_calculator
click 90 198                # t
xdotool type --delay 60 "10"
click 500 196               # the statistic field
# Letters with Alt or Super, and a character from another keyboard level,
# are refused like any other letter.
xdotool key alt+a super+a
xdotool type --delay 60 "€2.228"
statistic=$(atspi read text "Value of the test statistic")
[[ $statistic == "2.228" ]] || fail "the statistic field reads '$statistic'"
echo "Alt+A, Super+A and € refused: the field reads $statistic"
xdotool key Return
sleep 0.5
result=$(atspi read text p)
[[ $result == ".0500" ]] || fail "result read back: '$result'"
echo "result read over the accessibility bus: $result"

# About shows the splash, which has no frame; a click on the calculator
# must not bury it.
atspi press "About Sumora" || fail "About by its action"
for _ in $(seq 30); do splash=$(splash_of "$pid"); [[ -n $splash ]] && break; sleep 0.1; done
[[ -n $splash ]] || fail "About showed no splash"
click 20 120             # an empty spot, left of where the splash stands
sleep 0.3
[[ -n $(splash_of "$pid") ]] || fail "the splash was hidden by a click on the calculator"
above "$splash" "$window" || fail "a click on the calculator buried the splash: $(stacking)"
echo "About: the splash stays above the calculator after a click on it"
xdotool mousemove --window "$splash" 175 100 click 1
sleep 0.3
[[ -z $(splash_of "$pid") ]] || fail "a click on the splash did not hide it"

xdotool windowactivate --sync "$window"
xdotool key ctrl+q
expect_exit_0 "Ctrl+Q"

echo "-- run 2: the calculator's close button"
start
wait_for_calculator
# The close button is the right-most button of the frame's title bar,
# just above the window's top right corner.
read -r left top width < <(xwininfo -id "$window" |
  awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} END {print x, y, w}')
xdotool mousemove $(( left + width - 10 )) $(( top - 10 )) click 1
expect_exit_0 "close button"

echo "-- run 3: an assistive tool alone, over AT-SPI"
start
atspi calculate || fail "the AT-SPI run"
expect_exit_0 "File > Quit by its action"

echo "-- run 4: what the Orca screen reader says"
"$here/screen_reader.sh" "$binary" || fail "the screen reader run"
echo "end to end: passed"
