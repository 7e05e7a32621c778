#!/usr/bin/env bash
# Random use of the real program: monkey.sh BINARY SEED SECONDS
# Starts BINARY in a private X server (Xvfb) with a window manager and a
# D-Bus session, then tests/e2e/monkey.py acts on it at random from SEED for
# SECONDS and checks that it keeps working. The same seed replays the same
# actions.
set -euo pipefail
[[ $# -eq 3 ]] || { echo "usage: $0 BINARY SEED SECONDS" >&2; exit 2; }
binary=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

[[ -n "${SUMORA_SESSION_WORK:-}" ]] || exec "$here/x_session.sh" "$0" "$binary" "$2" "$3"
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
work=$SUMORA_SESSION_WORK
# The window manager's own settings without its key bindings, so that no
# random key closes, hides, moves or switches a window behind the
# program's back.
sed '/<keyboard>/,/<\/keyboard>/c\<keyboard/>' /etc/xdg/openbox/rc.xml >"$work/openbox.xml"
openbox --config-file "$work/openbox.xml" >/dev/null 2>&1 &
sleep 1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
exec /usr/bin/python3 "$here/monkey.py" "$binary" "$2" "$3" "$work"
