#!/usr/bin/env bash
# What the Orca screen reader says while a person uses the web page by
# keyboard alone, as a blind user does: the page in Firefox ESR or Chromium
# (Debian's), headed in the driver's X server with a window manager and a
# D-Bus session, Orca listening over AT-SPI. As in the desktop's run
# (screen_reader.sh), Orca's debug file records every phrase it speaks and
# is read once Orca has stopped.
#   page_screen_reader.sh ENGINE [SITE]   (ENGINE: chromium or firefox;
#                                          SITE: build/web/site by default)
set -euo pipefail
here=$(dirname "$(realpath "$0")")
engine=$1
site=$(realpath "${2:-$here/../../build/web/site}")
[[ $engine == chromium || $engine == firefox ]] || { echo "usage: $0 chromium|firefox [SITE]" >&2; exit 2; }
[[ -f $site/index.html ]] || { echo "FAIL: no site in $site (cmake --build --preset web)" >&2; exit 1; }

[[ -n "${SUMORA_SESSION_WORK:-}" ]] || exec /usr/bin/python3 "$here/../../tools/x11/driver" session x --wm -- "$0" "$engine" "$site"
work=$SUMORA_SESSION_WORK
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
fail() { echo "FAIL: $engine: $*"; exit 1; }
driver() { /usr/bin/python3 "$here/../../tools/x11/driver" "$@"; }

# The site as any static host serves it, on a port the system picks.
/usr/bin/python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" >"$work/http.log" 2>&1 &
for _ in $(seq 50); do
  port=$(sed -n 's/^Serving HTTP on .* port \([0-9]*\).*/\1/p' "$work/http.log")
  [[ -n $port ]] && break
  sleep 0.1
done
[[ -n $port ]] || fail "the static server did not start: $(cat "$work/http.log")"
url=http://127.0.0.1:$port/

# shellcheck source=tests/e2e/orca.sh
source "$here/orca.sh"
start_orca "$work"

# Both browsers find Orca by the ScreenReaderEnabled property it sets on the
# accessibility bus, and then give AT-SPI the page's tree: Firefox ESR 153
# needs no GNOME_ACCESSIBILITY=1, Chromium 156 no switch. Chromium's
# --force-renderer-accessibility still builds the tree from the first paint
# rather than once the property is seen. Each starts with a profile of its
# own and without first-run pages, so that the focus is on the page; as
# root Chromium needs --no-sandbox, and --test-type keeps the warning bar
# about that switch (which Tab would reach) away.
case $engine in
  chromium)
    sandbox=()
    [[ $(id -u) -ne 0 ]] || sandbox=(--no-sandbox --test-type)
    chromium "${sandbox[@]}" --user-data-dir="$work/chromium" --no-first-run --no-default-browser-check \
      --force-renderer-accessibility --app="$url" >"$work/browser.log" 2>&1 {orca_lock}>&- &
    ;;
  firefox)
    mkdir -p "$work/firefox"
    cat >"$work/firefox/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.policy.firstRunURL", "");
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
PREFS
    firefox-esr --no-remote --profile "$work/firefox" "$url" >"$work/browser.log" 2>&1 {orca_lock}>&- &
    ;;
esac
browser=$!
driver on-bus "$engine" || fail "the browser did not come onto the accessibility bus: $(tail -n 5 "$work/browser.log")"
sleep 8  # the page loads, its 4-s splash ends and the focus comes to the test group

# The keys, and what Orca says after each: page_screen_reader.py, which
# stops Orca before it reads the log.
"$here/page_screen_reader.py" "$engine" "$work/orca.log" "$orca_pid"
kill -TERM "$browser" 2>/dev/null || true
{ wait "$browser"; } 2>/dev/null || true
echo "page screen reader in $engine: passed"
