#!/usr/bin/env bash
# Random use of the real Sumora.exe under Wine: wine_monkey.sh EXE PLACES SEED SECONDS
# Starts EXE in a private X server (Xvfb) with a window manager without key
# bindings, in a Wine prefix of its own, then tests/e2e/monkey_wine.py acts
# on it at random from SEED for SECONDS and checks that it keeps working. The
# same seed replays the same actions. PLACES is control_places.exe, of the
# same build as Sumora.exe, which tells the driver the windows and the
# controls' places (no accessibility bus reaches a Windows program here).
# The prefix is a copy of the one WINEPREFIX names, if that is a made prefix
# (test.sh makes build/windows/wine); otherwise a new one.
set -euo pipefail
[[ $# -eq 4 ]] || { echo "usage: $0 EXE PLACES SEED SECONDS" >&2; exit 2; }
exe=$(realpath "$1")
places_program=$(realpath "$2")
here=$(dirname "$(realpath "$0")")

[[ -n "${SUMORA_SESSION_WORK:-}" ]] ||
  exec /usr/bin/python3 "$here/../../tools/x11/driver" session x --wm-without-keys -- "$0" "$exe" "$places_program" "${@:3}"
work=$SUMORA_SESSION_WORK
template=${WINEPREFIX:-}
export PATH=/usr/lib/wine:$PATH
export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true' EXIT

if [[ -n $template && -f $template/system.reg ]]; then
  WINEPREFIX=$template wineserver -w
  cp -a "$template" "$WINEPREFIX"
else
  "$here/../../tools/new-wine-prefix.sh"
fi
# A crash prints its backtrace and ends the program, instead of waiting in
# a dialog that nobody answers.
wine64 reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wine64 "$places_program" >"$work/places.json" 2>/dev/null || { echo "FAIL: control_places.exe failed"; exit 1; }
/usr/bin/python3 "$here/monkey_wine.py" "$exe" "$work/places.json" "${@:3}" "$work"
