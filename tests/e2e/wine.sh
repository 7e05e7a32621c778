#!/usr/bin/env bash
# Sumora for Windows end to end, as a Windows user meets it, under Wine in a
# real X server (Xvfb) with a window manager (openbox), driven by xdotool.
# What the program shows is read back through the clipboard, as Wine hands
# the Windows clipboard to X: Ctrl+A, Ctrl+C in a field; Ctrl+C in a message
# box copies its text, as on Windows. Every run starts from a fresh Wine
# prefix.
#   wine.sh exe path/to/Sumora.exe         the program as built
#   wine.sh installer Sumora-V-win64.exe   silent install, use, silent uninstall
#   wine.sh zip Sumora-V-win64.zip         unpacked into a new folder and used
set -euo pipefail
[[ -z ${SUMORA_TRACE:-} ]] || set -x
mode=$1
subject=$(realpath "$2")
here=$(dirname "$(realpath "$0")")

[[ -n "${SUMORA_SESSION_WORK:-}" ]] || exec "$here/x_session.sh" "$0" "$@"
trap 'kill $(jobs -p) 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT
work=$SUMORA_SESSION_WORK
openbox >/dev/null 2>&1 &

export PATH=/usr/lib/wine:$PATH
export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Prints what the program wrote, less the relay log of its beeps.
fail() {
  echo "FAIL: $*"
  echo "the program printed:"
  grep -vE '^[0-9a-f]{4}:(Call|Ret|trace:relay)' "$work/stderr" 2>/dev/null | head -c 2000 || true
  exit 1
}

new_prefix() {
  local start=$SECONDS
  wine64 wineboot --init >/dev/null 2>&1
  wineserver -w
  # Log every MessageBeep call: the only way to hear a beep under Xvfb.
  wine64 reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d 'user32.MessageBeep' /f >/dev/null 2>&1
  echo "a fresh Wine prefix in $((SECONDS - start)) s"
}

# Visible top-level windows of the program, as "WIDTHxHEIGHT id" lines.
windows_of_program() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^sumora\.exe$' 2>/dev/null || true); do
    echo "$(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}') $id"
  done
}
first_window() { windows_of_program | awk -v size="$1" '$1 ~ size {print $2}' | head -n 1; }

click() { xdotool mousemove --window "$window" "$1" "$(( $2 + content_y ))" click 1; sleep 0.4; }

clipboard() { timeout 2 xclip -o -selection clipboard 2>/dev/null || true; }

# The clipboard's text after Ctrl+C, which Wine hands over a moment later:
# the first text that differs from $1, the text before.
copied() {
  local text=""
  for _ in $(seq 20); do
    text=$(clipboard)
    [[ -n $text && $text != "${1:-}" ]] && break
    sleep 0.1
  done
  printf '%s' "$text"
}

# The text of the field at content position (x, y): click, Ctrl+A, Ctrl+C.
field_text() {
  local before; before=$(clipboard)
  click "$1" "$2"
  xdotool key ctrl+a ctrl+c
  copied "$before"
}

# Calls of MessageBeep(MB_OK), the system's default sound, in Wine's relay log.
beeps() { grep -cE 'Call user32\.MessageBeep\(0+\)' "$work/stderr" || true; }

# Starts the program ($@ is the command) and uses it as a person would.
use_calculator() {
  : >"$work/stderr"
  local start=$SECONDS
  WINEDEBUG=-all,+relay "$@" 2>"$work/stderr" &
  pid=$!

  local splash="" seen_splash=""
  window=""
  for _ in $(seq 600); do
    splash=$(first_window '^350x200$')
    [[ -n $splash ]] && seen_splash=$splash
    window=$(first_window '^600x')
    [[ -n $window ]] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its calculator window showed"
    sleep 0.1
  done
  [[ -n $seen_splash ]] || fail "no splash window before the calculator"
  [[ -n $window ]] || fail "no calculator window within 60 s"
  echo "the splash, then the calculator after $((SECONDS - start)) s"
  [[ -z $(first_window '^350x200$') ]] || fail "the splash is still shown beside the calculator"

  # What the window's Windows style allows, as Wine tells the window manager
  # (Motif hints): neither resizing (0x2) nor maximising (0x10).
  local functions
  functions=$(xprop -id "$window" _MOTIF_WM_HINTS | sed 's/.*= //' | cut -d, -f2)
  (( (functions & 0x12) == 0 )) || fail "the calculator window can be resized or maximised (Motif functions $functions)"
  echo "the calculator window can be neither resized nor maximised"

  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  sleep 0.5
  content_y=$(( $(xwininfo -id "$window" | awk '/Height:/ {print $2}') - 400 ))
  (( content_y >= 0 )) || fail "the calculator window is lower than its 400-pixel content"

  # The three pictures of the calculator window: the title, the curve and the
  # information button; a spot between them stays white.
  "$here/xwindow.py" drawn "$window" "139,$content_y,416,48" "10,$((content_y + 9)),110,66" \
    "289,$((content_y + 346)),30,32" >/dev/null || fail "a picture of the calculator window is not drawn"
  "$here/xwindow.py" blank "$window" "20,$((content_y + 300)),20,20" >/dev/null ||
    fail "the calculator window's background is not white"
  echo "the title, curve and information pictures are drawn"

  click 90 174                       # Z
  local beeps_before; beeps_before=$(beeps)
  xdotool type --delay 80 "a"        # refused, with the system beep
  sleep 0.3
  (( $(beeps) == beeps_before + 1 )) || fail "a refused key did not beep once with the system sound"
  xdotool type --delay 80 "2.576"
  [[ $(field_text 500 196) == "2.576" ]] || fail "the statistic field reads '$(field_text 500 196)'"
  echo "a letter in the statistic field is refused with the system sound, MessageBeep(MB_OK)"
  xdotool key Return
  sleep 0.5
  local p; p=$(field_text 500 241)
  [[ $p == ".0100" ]] || fail "Z 2.576 gave '$p'"
  echo "Z 2.576: $p"

  click 90 198                       # t: the degrees of freedom field has the focus
  xdotool type --delay 80 "10"
  click 500 196
  xdotool type --delay 80 "2.228"
  xdotool key Return
  sleep 0.5
  p=$(field_text 500 241)
  [[ $p == ".0500" ]] || fail "t 2.228 with 10 df gave '$p'"
  echo "t 2.228, 10 df: $p"

  click 120 248                      # Chi-Square
  xdotool type --delay 80 "3"
  click 500 196
  xdotool type --delay 80 "11.345"
  click 100 365                      # Calculate
  p=$(field_text 500 241)
  [[ $p == ".0100" ]] || fail "chi-square 11.345 with 3 df gave '$p'"
  echo "chi-square 11.345, 3 df: $p"

  # An empty statistic field: a message box, whose text Ctrl+C copies.
  click 90 174                       # Z empties the fields
  local before; before=$(clipboard)
  click 100 365
  local box=""
  for _ in $(seq 30); do
    box=$(windows_of_program | awk -v w="$window" '$1 !~ /^600x/ && $2 != w {print $2}' | head -n 1)
    [[ -n $box ]] && break
    sleep 0.1
  done
  [[ -n $box ]] || fail "no message box for an empty statistic field"
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  sleep 0.3
  xdotool key ctrl+c
  local message; message=$(copied "$before")
  grep -qxF "Enter a Z value." <<<"${message//$'\r'/}" || fail "the message box copied: '$message'"
  echo "an empty field: the message box says \"Enter a Z value.\""
  xdotool key Return
  sleep 0.5
  [[ -z $(xdotool search --onlyvisible --classname '^sumora\.exe$' 2>/dev/null | grep -vx "$window") ]] ||
    fail "the message box did not close on Return"

  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  xdotool key ctrl+q
  local code=0
  timeout 20 tail --pid="$pid" -f /dev/null || fail "Ctrl+Q: the program did not end"
  wait "$pid" || code=$?
  [[ $code == 0 ]] || fail "Ctrl+Q ended the program with exit code $code"
  echo "Ctrl+Q: exit code 0"
}

# Every file under the prefix's C: drive and every registry key and value
# under HKLM\Software and HKCU\Software, less what Wine itself changes.
snapshot() {
  wineserver -w
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path ./users -prune -o -print | sort)
  (cd "$WINEPREFIX/drive_c/users" && find . -path '*/Temp' -prune -o -print | sort)
  for key in 'HKLM\Software' 'HKCU\Software'; do
    wine64 reg export "$key" "$work/registry.reg" /y >/dev/null 2>&1
    iconv -f UTF-16 -t UTF-8 "$work/registry.reg" | tr -d '\r' | grep '^\[' |
      grep -viE '\\Wine(\\|\]$)|\\Microsoft\\(Windows NT|Windows)\\CurrentVersion\\(Explorer|Fonts|Time Zones)' | sort
  done
}

case $mode in
  exe)
    new_prefix
    echo "-- Sumora.exe as built"
    use_calculator wine64 "$subject"
    ;;
  zip)
    new_prefix
    echo "-- $(basename "$subject") unpacked into a new folder"
    folder="$WINEPREFIX/drive_c/users/$(whoami)/Desktop/unpacked here"
    mkdir -p "$folder"
    python3 -m zipfile -e "$subject" "$folder"
    program=$(find "$folder" -name Sumora.exe)
    [[ -n $program ]] || fail "no Sumora.exe in the zip"
    for file in LICENSE.txt README.txt licenses/Qt/LGPL-3.0-only.txt licenses/Qt/SOURCE.txt resources/q36.png; do
      [[ -f $(dirname "$program")/$file ]] || fail "the zip lacks $file beside Sumora.exe"
    done
    use_calculator wine64 "$program"
    ;;
  installer)
    new_prefix
    echo "-- $(basename "$subject"): silent install"
    snapshot >"$work/before"
    wine64 "$subject" /S || fail "the installer failed with exit code $?"
    wineserver -w
    installed="$WINEPREFIX/drive_c/Program Files/Sumora"
    for file in Sumora.exe Uninstall.exe LICENSE.txt README.txt licenses/Qt/LGPL-3.0-only.txt \
                licenses/Qt/SOURCE.txt licenses/Qt/THIRD-PARTY.txt resources/q36.png resources/icons/sumora-256.png; do
      [[ -f $installed/$file ]] || fail "not installed: Program Files/Sumora/$file"
    done
    shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Sumora/Sumora.lnk"
    [[ -f $shortcut ]] || fail "no Start-menu entry Sumora: $(find "$WINEPREFIX/drive_c" -name '*.lnk')"
    grep -qaF 'Program Files\Sumora\Sumora.exe' "$shortcut" || fail "the Start-menu entry does not start Sumora.exe"
    uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sumora'
    entry=$(wine64 reg query "$uninstall_key" 2>/dev/null | tr -d '\r' || true)
    for value in 'DisplayName +REG_SZ +Sumora$' 'DisplayVersion +REG_SZ +3.0$' \
                 'Publisher +REG_SZ +The Sumora developers$' 'DisplayIcon +REG_SZ +C:\\Program Files\\Sumora\\Sumora.exe$' \
                 'UninstallString +REG_SZ +"C:\\Program Files\\Sumora\\Uninstall.exe"$'; do
      grep -qE "^ +$value" <<<"$entry" || fail "Apps & features entry lacks $value: $entry"
    done
    echo "installed into Program Files with a Start-menu entry and an Apps & features entry"

    echo "-- the Start-menu entry starts Sumora"
    # start returns at once for a shortcut: no exit code to be had this way.
    wine64 start /unix "$shortcut"
    for _ in $(seq 300); do window=$(first_window '^600x'); [[ -n $window ]] && break; sleep 0.1; done
    [[ -n $window ]] || fail "the Start-menu entry showed no calculator window"
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    sleep 0.5
    xdotool key ctrl+q
    for _ in $(seq 100); do pgrep -f '^C:.Program Files.Sumora.Sumora\.exe' >/dev/null || break; sleep 0.1; done
    ! pgrep -f '^C:.Program Files.Sumora.Sumora\.exe' >/dev/null || fail "Sumora started from the Start menu did not quit on Ctrl+Q"
    echo "started from the Start menu, quit with Ctrl+Q"

    echo "-- the installed Sumora"
    use_calculator wine64 "C:\\Program Files\\Sumora\\Sumora.exe"

    echo "-- silent uninstall"
    wine64 "$installed/Uninstall.exe" /S || fail "the uninstaller failed with exit code $?"
    # The uninstaller runs on from a copy of itself in the temporary folder.
    for _ in $(seq 100); do [[ -e $installed ]] || break; sleep 0.2; done
    wineserver -w
    snapshot >"$work/after"
    diff "$work/before" "$work/after" >"$work/left" || fail "the uninstaller left behind:
$(cat "$work/left")"
    echo "uninstalled: no file and no registry key left behind"
    ;;
  *) echo "usage: $0 exe|installer|zip PATH" >&2; exit 2 ;;
esac
echo "Wine end to end ($mode): passed"
