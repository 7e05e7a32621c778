#!/usr/bin/env bash
# Sumora on Wayland: a headless weston compositor (pixman renderer, no
# screen, no input devices), so the program is driven over AT-SPI alone.
#   wayland.sh path/to/sumora
set -euo pipefail
binary=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
desktop_file=$here/../../resources/linux/org.sumora.Sumora.desktop

if [[ -z "${SUMORA_WAYLAND_INNER:-}" ]]; then
  # A private runtime folder (weston wants it 0700) and D-Bus session.
  work=$(mktemp -d)
  chmod 700 "$work"
  trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
  unset DISPLAY
  export XDG_RUNTIME_DIR=$work SUMORA_WAYLAND_WORK=$work
  SUMORA_WAYLAND_INNER=1 dbus-run-session -- "$0" "$@" 2> >(grep -v '^dbus-daemon' >&2)
  exit
fi

trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
work=$SUMORA_WAYLAND_WORK
fail() { echo "FAIL: $*"; exit 1; }

weston --backend=headless-backend.so --use-pixman --socket=sumora-wayland --idle-time=0 \
  >"$work/weston.log" 2>&1 &
for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/sumora-wayland ]] && break; sleep 0.1; done
[[ -S $XDG_RUNTIME_DIR/sumora-wayland ]] || fail "weston did not start: $(tail -n 5 "$work/weston.log")"
export WAYLAND_DISPLAY=sumora-wayland QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# WAYLAND_DEBUG logs every request the program makes, its app id among them.
WAYLAND_DEBUG=client "$binary" 2>"$work/client.log" &
pid=$!
"$here/atspi.py" calculate || fail "the AT-SPI run"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end"
wait "$pid" || fail "the program ended with exit code $?"
echo "File > Quit by its action: exit code 0"

app_id=$(sed -n 's/.*set_app_id("\([^"]*\)").*/\1/p' "$work/client.log" | sort -u)
[[ $app_id == "$(basename "$desktop_file" .desktop)" ]] || fail "app id '$app_id' does not name the desktop entry"
echo "app id $app_id names the desktop entry"
printed=$(grep -v '^\[ *[0-9.]*\] ' "$work/client.log" || true)
[[ -z $printed ]] || fail "the program printed: $(head -c 500 <<<"$printed")"
echo "wayland: passed"
