#!/usr/bin/env bash
# Runs a command in a private X server (Xvfb), D-Bus session and runtime
# folder; everything started here ends with it. The command finds the
# folder in SUMORA_SESSION_WORK.
#   x_session.sh COMMAND [ARG...]
set -euo pipefail
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
# -noreset: the server outlives its last client, as runs connect again.
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp -noreset 4>"$work/display" >/dev/null 2>&1 &
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" XDG_RUNTIME_DIR=$work SUMORA_SESSION_WORK=$work
dbus-run-session -- "$@" 2> >(grep -v '^dbus-daemon' >&2)
