#!/usr/bin/env bash
# A Wine prefix made by tools/new-wine-prefix.sh never offers to download
# Wine Mono, not even to a later run without the DLL overrides in its
# environment. Wine registers its DLLs again on every update of the prefix
# (after an upgrade of Wine, or `wineboot --update`); its mscoree then looks
# for Mono and, finding none, starts appwiz.cpl's download offer, which a
# display would show. Its trace tells of the offer without a display too.
# (Gecko is offered only to a program that uses mshtml, which Sumora never
# does; the same overrides keep that out.)
#   wine_prefix.sh
set -euo pipefail
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
export WINEPREFIX=$work/wine
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
unset WINEDLLOVERRIDES

"$here/../../tools/new-wine-prefix.sh"
# How often an update of the prefix starts the Mono download offer.
offers() {
  WINEDEBUG=trace+mscoree /usr/lib/wine/wine64 wineboot --update 2>&1 | { grep -c 'appwiz.cpl install_mono' || true; }
  /usr/lib/wine/wineserver -w
}
made=$(offers)
# The check can see an offer: the same prefix without its overrides makes one.
for library in mscoree mshtml; do
  WINEDEBUG=-all /usr/lib/wine/wine64 reg delete 'HKCU\Software\Wine\DllOverrides' /v $library /f >/dev/null 2>&1 || true
done
bare=$(offers)
echo "Mono download offers on an update: $made in the new prefix, $bare without its overrides"
[[ $made -eq 0 ]] || { echo "FAIL: the new prefix offers to download Mono"; exit 1; }
[[ $bare -gt 0 ]] || { echo "FAIL: no offer even without the overrides: Wine's trace no longer shows it, so this test cannot see one"; exit 1; }
