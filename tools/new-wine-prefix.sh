#!/usr/bin/env bash
# Makes a new 64-bit Wine prefix, the one WINEPREFIX names, with the faces
# Windows programs expect (Tahoma for the dialog font, Marlett, ...): Wine's
# own fonts, Debian's fonts-wine. Wine 8 looks for them only in the prefix's
# C:\windows\Fonts, not where the package puts them; without them the
# program's text falls back to a serif face.
#   WINEPREFIX=path/to/prefix tools/new-wine-prefix.sh
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX names the prefix to make}"
fonts=/usr/share/wine/fonts
[[ -f $fonts/tahoma.ttf ]] || { echo "new-wine-prefix: no $fonts/tahoma.ttf (package fonts-wine)" >&2; exit 1; }
# Without Mono and Gecko: Sumora needs neither, and with a display wineboot
# would offer to download them. The overrides also go into the prefix, so
# that no later run without them in its environment offers them either.
export WINEDLLOVERRIDES="mscoree,mshtml="
WINEARCH=win64 WINEDEBUG=-all /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
WINEDEBUG=-all /usr/lib/wine/wineserver -w
cp "$fonts"/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
for library in mscoree mshtml; do
  WINEDEBUG=-all /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\DllOverrides' /v $library /t REG_SZ /d '' /f >/dev/null 2>&1
done
# Smoothed text, as Windows draws it by default (ClearType): Wine's default of
# none leaves thin stems out of small text.
for setting in 'FontSmoothing /t REG_SZ /d 2' 'FontSmoothingType /t REG_DWORD /d 2' \
               'FontSmoothingOrientation /t REG_DWORD /d 1'; do
  # shellcheck disable=SC2086 # each setting is several words
  WINEDEBUG=-all /usr/lib/wine/wine64 reg add 'HKCU\Control Panel\Desktop' /v $setting /f >/dev/null 2>&1
done
WINEDEBUG=-all /usr/lib/wine/wineserver -w
