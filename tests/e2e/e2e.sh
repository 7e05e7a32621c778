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

[[ -n "${SUMORA_SESSION_WORK:-}" ]] || exec "$here/driver.py" session x --wm -- "$0" "$@"
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
work=$SUMORA_SESSION_WORK
fail() { echo "FAIL: $*"; exit 1; }
driver() { "$here/driver.py" "$@"; }
click() { driver click "$1"; sleep 0.3; }
# The program's shown window of a kind: calculator, splash, information, other.
window_of() { driver window "$1" "$pid"; }

start() {
  "$binary" 2>"$work/stderr" &
  pid=$!
}

wait_for_calculator() {
  for _ in $(seq 80); do window=$(window_of calculator); [[ -n $window ]] && break; sleep 0.1; done
  [[ -n $window ]] || fail "no calculator window"
  xdotool windowactivate --sync "$window"
  sleep 0.3
}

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
[[ -n $(window_of splash) && -z $(window_of calculator) && -z $(window_of other) ]] ||
  fail "at 1 s expected the splash alone"
echo "at 1 s: the splash alone"
sleep_until 4.5
window=$(window_of calculator)
[[ -n $window ]] || fail "at 4.5 s no calculator window"
[[ -z $(window_of splash) ]] || fail "at 4.5 s the splash is still shown"
echo "at 4.5 s: the calculator alone"

wm_class=$(xprop -id "$window" WM_CLASS | sed 's/.*= //')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
[[ $wm_class == *"\"$startup_class\"" ]] || fail "WM_CLASS $wm_class does not match StartupWMClass=$startup_class"
echo "WM_CLASS $wm_class matches the desktop entry"

wait_for_calculator
click t
xdotool type --delay 60 "10"
click "Value of the test statistic"
# Letters with Alt or Super, and a character from another keyboard level,
# are refused like any other letter.
xdotool key alt+a super+a
xdotool type --delay 60 "€2.228"
statistic=$(driver read "Value of the test statistic")
[[ $statistic == "2.228" ]] || fail "the statistic field reads '$statistic'"
echo "Alt+A, Super+A and € refused: the field reads $statistic"
xdotool key Return
sleep 0.5
result=$(driver read p)
[[ $result == ".0500" ]] || fail "result read back: '$result'"
echo "result read over the accessibility bus: $result"

# About shows the splash, which has no frame; a click on the calculator
# must not bury it.
driver press "About Sumora" || fail "About by its action"
for _ in $(seq 30); do splash=$(window_of splash); [[ -n $splash ]] && break; sleep 0.1; done
[[ -n $splash ]] || fail "About showed no splash"
click Calculate          # below where the splash stands; the same result again
sleep 0.3
[[ -n $(window_of splash) ]] || fail "the splash was hidden by a click on the calculator"
above "$splash" "$window" || fail "a click on the calculator buried the splash: $(stacking)"
echo "About: the splash stays above the calculator after a click on it"
driver click-window "$splash"
sleep 0.3
[[ -z $(window_of splash) ]] || fail "a click on the splash did not hide it"

# An arrow key in the test group selects the next test, and the typing
# goes on in its first field.
click t
xdotool type --delay 60 "12"
xdotool key Tab          # to the group's checked button
xdotool key Down         # F
xdotool type --delay 60 "5"
sleep 0.3
df=$(driver read "Degrees of freedom")
[[ $df == "5" ]] || fail "after Down to F the first field reads '$df'"
echo "Tab to the test group, Down to F, then 5 lands in its first field"

xdotool windowactivate --sync "$window"
xdotool key ctrl+q
expect_exit_0 "Ctrl+Q"

echo "-- run 2: the calculator closed as its close button closes it"
start
wait_for_calculator
driver close-window "$window"
expect_exit_0 "close button"

echo "-- run 3: an assistive tool alone, over AT-SPI"
start
driver calculate || fail "the AT-SPI run"
expect_exit_0 "File > Quit by its action"

echo "-- run 4: what the Orca screen reader says"
"$here/screen_reader.sh" "$binary" || fail "the screen reader run"
echo "end to end: passed"
