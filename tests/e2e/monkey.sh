#!/usr/bin/env bash
# Random use of the real program: monkey.sh BINARY PLACES SEED SECONDS
# Starts BINARY in a private X server (Xvfb) with a window manager without
# key bindings (so that no random key closes, hides, moves or switches a
# window behind the program's back) and a D-Bus session, then
# tests/e2e/monkey_x11.py acts on it at random from SEED for SECONDS and checks
# that it keeps working. The same seed replays the same actions. PLACES is
# the program's control_places, which tells the driver its windows.
# monkey.sh BINARY PLACES bookkeeping runs the scripted check of the monkey's
# own count of pastes instead.
set -euo pipefail
[[ $# -eq 4 || ( $# -eq 3 && $3 == bookkeeping ) ]] ||
  { echo "usage: $0 BINARY PLACES SEED SECONDS | BINARY PLACES bookkeeping" >&2; exit 2; }
binary=$(realpath "$1")
places_program=$(realpath "$2")
here=$(dirname "$(realpath "$0")")

[[ -n "${SUMORA_SESSION_WORK:-}" ]] ||
  exec /usr/bin/python3 "$here/../../tools/x11/driver" session x --wm-without-keys -- "$0" "$binary" "$places_program" "${@:3}"
"$places_program" >"$SUMORA_SESSION_WORK/places.json"
exec /usr/bin/python3 "$here/monkey_x11.py" "$binary" "$SUMORA_SESSION_WORK/places.json" "${@:3}" "$SUMORA_SESSION_WORK"
