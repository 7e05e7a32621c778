#!/usr/bin/env bash
# Sumora on Wayland: a headless weston compositor (pixman renderer, no
# screen, no input devices), so the program is driven over AT-SPI alone.
#   wayland.sh path/to/sumora
set -euo pipefail
binary=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
desktop_file=$here/../../resources/linux/org.sumora.sumora.desktop

[[ -n "${SUMORA_SESSION_WORK:-}" ]] || exec /usr/bin/python3 "$here/../../tools/x11/driver" session wayland -- "$0" "$@"
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
work=$SUMORA_SESSION_WORK
fail() { echo "FAIL: $*"; exit 1; }

# WAYLAND_DEBUG logs every request the program makes, its app id among them.
# In the sanitizer build, allocations are traced through every frame: Mesa's
# EGL, which Qt's Wayland plugin starts, leaves an allocation of a driver it
# unloads at exit, whose frames the fast unwinder cannot get past, so that
# only the full stack reaches the library the suppressions name.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" \
  WAYLAND_DEBUG=client "$binary" 2>"$work/client.log" &
pid=$!
"$here/assistive_tool.py" || fail "the AT-SPI run"
/usr/bin/python3 "$here/../../tools/x11/driver" wait-end "$pid" || fail "the program did not end"
wait "$pid" || fail "the program ended with exit code $?"
echo "File > Quit by its action: exit code 0"

app_id=$(sed -n 's/.*set_app_id("\([^"]*\)").*/\1/p' "$work/client.log" | sort -u)
[[ $app_id == "$(basename "$desktop_file" .desktop)" ]] || fail "app id '$app_id' does not name the desktop entry"
echo "app id $app_id names the desktop entry"
printed=$(grep -v '^\[ *[0-9.]*\] ' "$work/client.log" || true)
[[ -z $printed ]] || fail "the program printed: $(head -c 500 <<<"$printed")"
echo "wayland: passed"
