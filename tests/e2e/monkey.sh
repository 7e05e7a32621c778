#!/usr/bin/env bash
# Random use of the real program: monkey.sh BINARY SEED SECONDS
# Starts BINARY in a private X server (Xvfb) with a window manager without
# key bindings (so that no random key closes, hides, moves or switches a
# window behind the program's back) and a D-Bus session, then
# tests/e2e/monkey.py acts on it at random from SEED for SECONDS and checks
# that it keeps working. The same seed replays the same actions.
# monkey.sh BINARY bookkeeping runs the scripted check of the monkey's own
# count of pastes instead.
set -euo pipefail
[[ $# -eq 3 || ( $# -eq 2 && $2 == bookkeeping ) ]] || { echo "usage: $0 BINARY SEED SECONDS | BINARY bookkeeping" >&2; exit 2; }
binary=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

[[ -n "${SUMORA_SESSION_WORK:-}" ]] || exec "$here/driver.py" session x --wm-without-keys -- "$0" "$binary" "${@:2}"
exec /usr/bin/python3 "$here/monkey.py" "$binary" "${@:2}" "$SUMORA_SESSION_WORK"
