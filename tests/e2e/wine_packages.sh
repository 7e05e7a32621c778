#!/usr/bin/env bash
# Makes the Windows installer and zip with cpack and takes each through the
# Wine end-to-end run: the installer installed silently, used and uninstalled,
# the zip unpacked and used.
#   wine_packages.sh path/to/build/windows path/to/control_places.exe
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
out=$build/packages
rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$build/cpack.log" 2>&1 ||
  { tail -n 30 "$build/cpack.log"; echo "FAIL: cpack"; exit 1; }
# The installer's pages, as its script lists them: none offers a choice the
# installer would not carry out (CMake's template has an options page for
# PATH and a desktop icon that does nothing unless told to).
script=$(find "$out/_CPack_Packages" -name project.nsi)
[[ -n $script ]] || { echo "FAIL: cpack left no project.nsi"; exit 1; }
! grep -qE '^\s*Page custom InstallOptionsPage' "$script" ||
  { echo "FAIL: the installer shows an options page (PATH, desktop icon) whose choices do nothing"; exit 1; }
installer=$(ls "$out"/Sumora-*-win64.exe)
zip=$(ls "$out"/Sumora-*-win64.zip)
file "$installer" | grep -q 'PE32+ executable' || { echo "FAIL: the installer is not a 64-bit program: $(file "$installer")"; exit 1; }
"$here/wine.sh" installer "$installer" "$2"
"$here/wine.sh" zip "$zip" "$2"
