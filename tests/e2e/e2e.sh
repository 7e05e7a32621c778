#!/usr/bin/env bash
# Sumora end to end, as people use it: the real binary in a real X server
# (Xvfb) with a window manager (openbox), driven by keyboard and mouse, by an
# assistive tool over AT-SPI alone, and listened to by the Orca screen
# reader, all through the driver.
#   e2e.sh path/to/sumora path/to/control_places
set -euo pipefail
binary=$(realpath "$1")
places_program=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
desktop_file=$here/../../resources/linux/org.sumora.sumora.desktop

[[ -n "${SUMORA_SESSION_WORK:-}" ]] || exec /usr/bin/python3 "$here/../../tools/x11/driver" session x --wm -- "$0" "$@"
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
work=$SUMORA_SESSION_WORK
fail() { echo "FAIL: $*"; exit 1; }
"$places_program" >"$work/places.json"
driver() { /usr/bin/python3 "$here/../../tools/x11/driver" --places "$work/places.json" "$@"; }
click() { driver click "$1"; sleep 0.3; }
# The program's shown windows, one per line: ID KIND.
windows() { driver windows --pid "$pid"; }
# The program's shown window of a kind: calculator, splash, information, message-box.
window_of() { driver window "$1" --pid "$pid" "${@:2}"; }

start() {
  "$binary" 2>"$work/stderr" &
  pid=$!
}

wait_for_calculator() {
  window=$(window_of calculator --wait 8) || fail "no calculator window"
  driver activate "$window"
  sleep 0.3
}

# Waits up to 5 s for the program to end and checks its exit code is 0.
expect_exit_0() {
  driver wait-end "$pid" || fail "$1: the program did not end"
  wait "$pid" && exit_code=0 || exit_code=$?
  [[ $exit_code == 0 ]] || fail "$1 ended with exit code $exit_code"
  [[ ! -s "$work/stderr" ]] || fail "$1: the program printed: $(head -c 500 "$work/stderr")"
  echo "$1: exit code 0"
}

sleep 1  # the window manager settles

echo "-- run 1: splash, a t calculation by keyboard and mouse, About, Ctrl+Q"
start_time=$(date +%s.%N)
start
sleep_until() { local t; t=$(awk "BEGIN {print $start_time + $1 - $(date +%s.%N)}"); [[ $t == -* ]] || sleep "$t"; }
sleep_until 1
shown=$(windows | cut -d' ' -f2)
[[ $shown == splash ]] || fail "at 1 s expected the splash alone, not: $shown"
echo "at 1 s: the splash alone"
sleep_until 4.5
window=$(window_of calculator)
[[ -n $window ]] || fail "at 4.5 s no calculator window"
[[ -z $(window_of splash) ]] || fail "at 4.5 s the splash is still shown"
echo "at 4.5 s: the calculator alone"

wm_class=$(driver wm-class "$window")
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
[[ $wm_class == *" $startup_class" ]] || fail "WM_CLASS $wm_class does not match StartupWMClass=$startup_class"
echo "WM_CLASS $wm_class matches the desktop entry"

wait_for_calculator
click t
driver type 10
click "Value of the test statistic"
# Letters with Alt or Super, and a character from another keyboard level,
# are refused like any other letter.
driver key alt+a super+a
driver type "€2.228"
statistic=$(driver read "Value of the test statistic")
[[ $statistic == "2.228" ]] || fail "the statistic field reads '$statistic'"
echo "Alt+A, Super+A and € refused: the field reads $statistic"
driver key Return
sleep 0.5
result=$(driver read p)
[[ $result == ".0500" ]] || fail "result read back: '$result'"
echo "result read over the accessibility bus: $result"

# About shows the splash, which has no frame; a click on the calculator
# must not bury it.
driver press "About Sumora" || fail "About by its action"
splash=$(window_of splash --wait 3) || fail "About showed no splash"
click Calculate          # below where the splash stands; the same result again
sleep 0.3
[[ -n $(window_of splash) ]] || fail "the splash was hidden by a click on the calculator"
driver above "$splash" "$window" || fail "a click on the calculator buried the splash"
echo "About: the splash stays above the calculator after a click on it"
driver click-window "$splash"
sleep 0.3
[[ -z $(window_of splash) ]] || fail "a click on the splash did not hide it"

# An arrow key in the test group selects the next test, and the typing
# goes on in its first field.
click t
driver type 12
driver key Tab           # to the group's checked button
driver key Down          # F
driver type 5
sleep 0.3
df=$(driver read "Numerator degrees of freedom")
[[ $df == "5" ]] || fail "after Down to F the first field reads '$df'"
echo "Tab to the test group, Down to F, then 5 lands in its first field"

driver activate "$window"
driver key ctrl+q
expect_exit_0 "Ctrl+Q"

echo "-- run 2: the calculator closed as its close button closes it"
start
wait_for_calculator
driver close-window "$window"
expect_exit_0 "close button"

echo "-- run 3: an assistive tool alone, over AT-SPI"
start
"$here/assistive_tool.py" || fail "the AT-SPI run"
expect_exit_0 "File > Quit by its action"

echo "-- run 4: what the Orca screen reader says"
"$here/screen_reader.sh" "$binary" "$work/places.json" || fail "the screen reader run"
echo "end to end: passed"
