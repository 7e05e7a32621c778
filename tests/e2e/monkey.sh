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

if [[ -z "${SUMORA_MONKEY_INNER:-}" ]]; then
  work=$(mktemp -d)
  trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
  Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp -noreset 4>"$work/display" >/dev/null 2>&1 &
  for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
  export XDG_RUNTIME_DIR=$work SUMORA_MONKEY_WORK=$work
  SUMORA_MONKEY_INNER=1 dbus-run-session -- "$0" "$binary" "$2" "$3" 2> >(grep -v '^dbus-daemon' >&2)
  exit
fi

trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
work=$SUMORA_MONKEY_WORK
# The window manager's own settings without its key bindings, so that no
# random key closes, hides, moves or switches a window behind the
# program's back.
sed '/<keyboard>/,/<\/keyboard>/c\<keyboard/>' /etc/xdg/openbox/rc.xml >"$work/openbox.xml"
openbox --config-file "$work/openbox.xml" >/dev/null 2>&1 &
sleep 1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
exec /usr/bin/python3 "$here/monkey.py" "$binary" "$2" "$3" "$work"
