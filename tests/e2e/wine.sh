#!/usr/bin/env bash
# Sumora for Windows end to end, as a Windows user meets it, under Wine in a
# real X server (Xvfb) with a window manager (openbox), driven by keyboard and
# mouse through the driver.
# What the program shows is read back through the clipboard, as Wine hands
# the Windows clipboard to X: Ctrl+A, Ctrl+C in a field; Ctrl+C in a message
# box copies its text, as on Windows. Every run starts from a fresh Wine
# prefix.
# No accessibility bus reaches a Windows program here: the driver takes the
# places of the controls from control_places.exe, which the same build makes.
#   wine.sh exe path/to/Sumora.exe PLACES         the program as built
#   wine.sh installer Sumora-V-win64.exe PLACES   silent install, use, silent uninstall
#   wine.sh zip Sumora-V-win64.zip PLACES         unpacked into a new folder and used
# where PLACES is path/to/control_places.exe; the installer run reads the
# expected version from SUMORA_VERSION.
set -euo pipefail
[[ -z ${SUMORA_TRACE:-} ]] || set -x
mode=$1
subject=$(realpath "$2")
places_program=$(realpath "$3")
here=$(dirname "$(realpath "$0")")

[[ -n "${SUMORA_SESSION_WORK:-}" ]] || exec /usr/bin/python3 "$here/../../tools/x11/driver" session x --wm -- "$0" "$@"
trap 'kill $(jobs -p) 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT
work=$SUMORA_SESSION_WORK
driver() { /usr/bin/python3 "$here/../../tools/x11/driver" --places "$work/places.json" "$@"; }

export PATH=/usr/lib/wine:$PATH
export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Prints what the program wrote, less the relay log of its beeps.
fail() {
  echo "FAIL: $*"
  echo "the program printed:"
  grep -vE '^[0-9a-f]{4}:(Call|Ret|trace:relay|trace:file|warn:file)' "$work/stderr" 2>/dev/null | head -c 2000 || true
  exit 1
}

new_prefix() {
  local start=$SECONDS
  "$here/../../tools/new-wine-prefix.sh"
  # Log every MessageBeep call: the only way to hear a beep under Xvfb.
  wine64 reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d 'user32.MessageBeep' /f >/dev/null 2>&1
  echo "a fresh Wine prefix in $((SECONDS - start)) s"
  wine64 "$places_program" >"$work/places.json" 2>/dev/null || fail "control_places.exe failed"
}

# The program's windows, found by their class: the process is Wine's.
by_class=(--class '^sumora\.exe$')
# The program's shown window of a kind: calculator, splash, information, message-box.
window_of() { driver window "$1" "${by_class[@]}" "${@:2}"; }

# A control is placed by the layout in the calculator window: no
# accessibility bus reaches the program.
click() { driver click "$1" --window "$window"; sleep 0.4; }
type_text() { driver type --delay 80 "$1"; }

clipboard() { driver clipboard 2>/dev/null || true; }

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

# The text of the named field: click, Ctrl+A, Ctrl+C.
field_text() {
  local before; before=$(clipboard)
  click "$1"
  driver key ctrl+a ctrl+c
  copied "$before"
}

# Calls of MessageBeep(MB_OK), the system's default sound, in Wine's relay log.
beeps() { grep -cE 'Call user32\.MessageBeep\(0+\)' "$work/stderr" || true; }

# Starts the program ($@ is the command) and uses it as a person would.
use_calculator() {
  : >"$work/stderr"
  local start=$SECONDS
  WINEDEBUG=-all,+relay${trace_channels:-} "$@" 2>"$work/stderr" &
  pid=$!

  window_of splash --wait 60 --while-running "$pid" >/dev/null ||
    fail "no splash window"
  window=$(window_of calculator --wait 20 --while-running "$pid") ||
    fail "no calculator window after the splash"
  echo "the splash, then the calculator after $((SECONDS - start)) s"
  [[ -z $(window_of splash) ]] || fail "the splash is still shown beside the calculator"

  # What the window's Windows style allows, as Wine tells the window manager
  # (Motif hints): no maximise box nor maximising; minimise and close. The
  # sizing border stays: the fixed size keeps the window from being resized
  # (on Windows its sizing stops at the minimum and maximum track sizes, which
  # Wine does not hand to the X window manager).
  local frame
  frame=$(driver frame "$window") || fail "no frame hints on the calculator window"
  [[ $frame != *maximize* && $frame == *functions=*minimize*close* ]] ||
    fail "the calculator window's frame offers maximising, or no minimise or close: $frame"
  echo "the calculator window offers neither a maximise box nor maximising: $frame"

  driver activate "$window" >/dev/null 2>&1 || true
  sleep 0.5

  # The three pictures of the calculator window: the title, the curve and the
  # information button; a spot where no control lies stays white.
  driver drawn Canvas1 Canvas3 Information --window "$window" >/dev/null ||
    fail "a picture of the calculator window is not drawn"
  driver blank --window "$window" || fail "the calculator window's background is not white"
  echo "the title, curve and information pictures are drawn"

  click Z
  local beeps_before; beeps_before=$(beeps)
  type_text a                        # refused, with the system beep
  sleep 0.3
  (( $(beeps) == beeps_before + 1 )) || fail "a refused key did not beep once with the system sound"
  type_text 2.576
  local statistic; statistic=$(field_text "Value of the test statistic")
  [[ $statistic == "2.576" ]] || fail "the statistic field reads '$statistic'"
  echo "a letter in the statistic field is refused with the system sound, MessageBeep(MB_OK)"
  driver key Return
  sleep 0.5
  local p; p=$(field_text p)
  [[ $p == ".0100" ]] || fail "Z 2.576 gave '$p'"
  echo "Z 2.576: $p"

  click t                            # the degrees of freedom field has the focus
  type_text 10
  click "Value of the test statistic"
  type_text 2.228
  driver key Return
  sleep 0.5
  p=$(field_text p)
  [[ $p == ".0500" ]] || fail "t 2.228 with 10 df gave '$p'"
  echo "t 2.228, 10 df: $p"

  # Tab back to the test group; Down from t to F, and from F to chi-square:
  # each time the typing goes on in the first field.
  click "Degrees of freedom"
  driver key Tab Down Tab Tab Down
  type_text 3
  click "Value of the test statistic"
  type_text 11.345
  click Calculate
  p=$(field_text p)
  [[ $p == ".0100" ]] || fail "chi-square 11.345 with 3 df gave '$p'"
  echo "chi-square 11.345, 3 df: $p"

  # An empty statistic field: a message box, whose text Ctrl+C copies.
  click Z                            # empties the fields
  local before; before=$(clipboard)
  click Calculate
  local box
  box=$(window_of message-box --wait 3) || fail "no message box for an empty statistic field"
  driver activate "$box" >/dev/null 2>&1 || true
  sleep 0.3
  driver key ctrl+c
  local message; message=$(copied "$before")
  grep -qxF "Enter a Z value." <<<"${message//$'\r'/}" || fail "the message box copied: '$message'"
  echo "an empty field: the message box says \"Enter a Z value.\""
  driver key Return
  sleep 0.5
  local shown; shown=$(driver windows "${by_class[@]}" | cut -d' ' -f2)
  [[ $shown == calculator ]] || fail "the message box did not close on Return: $shown"

  driver activate "$window" >/dev/null 2>&1 || true
  driver key ctrl+q
  local code=0
  driver wait-end "$pid" --timeout 20 || fail "Ctrl+Q: the program did not end"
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
    # DLLs planted beside the program, as a download may leave them in a
    # Downloads folder: real DLLs, which the loader would take if it looked
    # there. Wine's +file trace records every file the program opens.
    planted=(dwmapi.dll UxTheme.dll DWrite.dll WINMM.dll)
    for dll in "${planted[@]}"; do
      cp "$WINEPREFIX/drive_c/windows/system32/${dll,,}" "$(dirname "$program")/$dll"
    done
    trace_channels=,+file use_calculator wine64 "$program"
    # The trace names the program's folder as Windows does (C:\users\...),
    # with each backslash doubled.
    beside=$(dirname "${program#"$WINEPREFIX/drive_c/"}" | sed 's|/|\\\\|g')'\\'
    grep -qiF "${beside}resources\\\\q36.png" "$work/stderr" ||
      fail "the +file trace does not show the program reading its own pictures"
    for dll in "${planted[@]}"; do
      ! grep -qiF "$beside$dll" "$work/stderr" ||
        fail "the program looked for $dll in its own folder: $(grep -iF -m 3 "$beside$dll" "$work/stderr")"
    done
    echo "DLLs planted beside the program (${planted[*]}) are left untouched"
    # Qt's build prefix names a folder on the current drive that any user may
    # create; the program's Qt paths are relative to it.
    ! grep -qiF 'sumora\\qt-windows' "$work/stderr" ||
      fail "the program opens files under Qt's build prefix: $(grep -iF -m 3 'sumora\\qt-windows' "$work/stderr")"
    echo "nothing read under Qt's build prefix (\sumora\qt-windows)"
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
    for value in 'DisplayName +REG_SZ +Sumora$' "DisplayVersion +REG_SZ +${SUMORA_VERSION//./\\.}\$" \
                 'Publisher +REG_SZ +The Sumora developers$' 'DisplayIcon +REG_SZ +C:\\Program Files\\Sumora\\Sumora.exe$' \
                 'UninstallString +REG_SZ +"C:\\Program Files\\Sumora\\Uninstall.exe"$'; do
      grep -qE "^ +$value" <<<"$entry" || fail "Apps & features entry lacks $value: $entry"
    done
    echo "installed into Program Files with a Start-menu entry and an Apps & features entry"

    echo "-- the Start-menu entry starts Sumora"
    # start returns at once for a shortcut: no exit code to be had this way.
    wine64 start /unix "$shortcut"
    window=$(window_of calculator --wait 30) ||
      fail "the Start-menu entry showed no calculator window"
    driver activate "$window" >/dev/null 2>&1 || true
    sleep 0.5
    driver key ctrl+q
    driver wait-end --pattern '^C:.Program Files.Sumora.Sumora\.exe' --timeout 10 ||
      fail "Sumora started from the Start menu did not quit on Ctrl+Q"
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
  *) echo "usage: $0 exe|installer|zip PATH PLACES" >&2; exit 2 ;;
esac
echo "Wine end to end ($mode): passed"
