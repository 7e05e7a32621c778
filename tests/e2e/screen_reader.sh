#!/usr/bin/env bash
# What the Orca screen reader says while a person uses Sumora by keyboard.
# Runs inside e2e.sh's X server, window manager and D-Bus session; Orca is
# started as orca.sh says, and what it said is read from its debug file.
#   screen_reader.sh path/to/sumora PLACES      (PLACES: control_places's output)
set -euo pipefail
binary=$1
places=$2
here=$(dirname "$(realpath "$0")")
driver() { /usr/bin/python3 "$here/../../tools/x11/driver" --places "$places" "$@"; }
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# shellcheck source=tests/e2e/orca.sh
source "$here/orca.sh"
start_orca "$work"
sleep 1

# With a screen reader listening, Qt's AT-SPI bridge and libdbus keep a few
# hundred bytes past exit; in a sanitizer build that would fail the run on
# leaks that are not the program's, so leak checking is left to the other
# runs here.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$binary" 2>"$work/stderr" {orca_lock}>&- &
pid=$!
window=$(driver window calculator --pid "$pid" --wait 8) || fail "no calculator window"
driver activate "$window"
sleep 1
driver click Z
sleep 1
key() { driver key "$@"; sleep 1.5; }
driver type --delay 100 "1.96"
sleep 0.5
key Return           # calculates; the focus stays in the statistic field
key Return           # the same answer again
key Tab              # to the result field
key shift+Tab        # back to the statistic
key BackSpace        # withdraws the result
key ctrl+a
key BackSpace
key Return           # "Enter a Z value." in a message box
key Escape
key shift+Tab        # Clear
key shift+Tab        # Calculate
key shift+Tab        # the test group, Z chosen
key Down             # t chosen: the focus enters the degrees-of-freedom group
driver key ctrl+q
driver wait-end "$pid" || fail "Ctrl+Q did not end the program"
wait "$pid" || fail "the program ended with exit code $?: $(head -c 3000 "$work/stderr")"
kill -TERM "$orca_pid"
{ wait "$orca_job"; } 2>/dev/null || true

# What Orca said after each key, in order: a stretch runs from one key
# press that Orca logs (modifiers aside) to the next (orca_log.py).
/usr/bin/python3 - "$work/orca.log" "$here" <<'PY'
import re, sys
sys.path.insert(0, sys.argv[2])
from orca_log import heard
stretches = heard(open(sys.argv[1], errors="replace").read())[1:]
spoken = [phrase for _, phrases in stretches for phrase in phrases]

def after(key, start):
    for i in range(start, len(stretches)):
        if stretches[i][0] == key:
            return i, " | ".join(stretches[i][1])
    sys.exit(f"FAIL: no '{key}' key heard after step {start}; Orca said: {spoken[-30:]}")

def check(condition, what, said):
    if not condition:
        sys.exit(f"FAIL: {what}; Orca said: {said!r}")

i, said = after("Return", 0)
check("p .0500, two-tailed" in said, "the answer was not spoken after Return", said)
print(f"Return: {said}")
i, said = after("Return", i + 1)
check("p .0500, two-tailed" in said, "the same answer was not spoken again", said)
i, said = after("Tab", i + 1)
check(re.search(r"(^|\| )p\b", said) and "two-tailed" in said, "the result field was not read as p, two-tailed", said)
print(f"Tab to the result: {said}")
i, said = after("BackSpace", i + 1)
check("0500" not in said, "a withdrawn result was spoken", said)
i, said = after("BackSpace", i + 1)
i, said = after("Return", i + 1)
check("Enter a Z value." in said, "the message box was not read", said)
print(f"A failed check: {said}")
# A group's name is said as the focus enters it, before its field's.
i, said = after("Down", i + 1)
check(re.search(r"\bParameters\b.*\bDegrees of freedom\b", said),
      "the degrees-of-freedom group's name was not said before its field's", said)
print(f"Into the degrees-of-freedom group: {said}")
PY
echo "screen reader: passed"
