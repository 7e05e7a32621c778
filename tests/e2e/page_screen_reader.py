#!/usr/bin/python3
"""The page used by keyboard alone while Orca listens, and what Orca said
checked key by key. Run by page_screen_reader.sh once the page and Orca are
up; it stops Orca itself before reading its log.
    page_screen_reader.py ENGINE ORCA_LOG ORCA_PID"""
import os
import re
import signal
import subprocess
import sys
import time

# The driver (tools/x11/driver), the only road to X11, is no test code: the
# benchmarks and tools use it too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..", "tools", "x11"))

import driver  # noqa: E402
from orca_log import ORCA_MODIFIER, heard  # noqa: E402

# Each step: the keys pressed (xdotool's names) or a text typed, what it
# shows, and the phrases Orca must say in that step, in that order (exact,
# or "re:" and a pattern; a tuple of them where Orca's versions differ). Orca is in browse mode on the page's buttons and
# switches to focus mode in a field by itself; Insert is its modifier. F
# comes before the Information window: once that window has come and gone,
# Orca's copy of Chromium's tree holds the test group's old parent, and its
# arrows in browse mode find nothing there.
STEPS = [
    ([], "the focus on the test group once the splash has gone",
     ["Test Statistic panel.", "Z.", "not selected radio button"]),
    (["space"], "Z chosen: the focus in its field", ["Value of the test statistic entry."]),
    ("1.96", "typed", []),
    (["Return"], "the result", ["p .0500, two-tailed"]),
    (["ctrl+a"], "the field's text selected", []),
    (["BackSpace"], "the text gone", []),
    (["Return"], "the message box's text", ["Enter a Z value."]),
    (["Escape"], "the message box closed: back in the field (Firefox says nothing)", []),
    (["shift+Tab"], "the Information picture", ["Information push button."]),
    (["shift+Tab"], "Clear", ["Clear push button."]),
    (["shift+Tab"], "Calculate", ["Calculate push button."]),
    (["shift+Tab"], "the test group, Z chosen", ["Z.", "selected radio button"]),
    (["Down"], "t, in browse mode", ["t.", "not selected radio button"]),
    (["Down"], "F", ["F.", "not selected radio button"]),
    (["space"], "F chosen: the focus in its first field, in its group",
     ["Parameters", "Numerator degrees of freedom entry."]),
    (["Tab"], "F's second field", ["Denominator degrees of freedom entry."]),
    (["Tab"], "the test group, F chosen", ["F.", "selected radio button"]),
    (["Tab"], "Calculate", ["Calculate push button."]),
    (["Tab"], "Clear", ["Clear push button."]),
    (["Tab"], "the Information picture", ["Information push button."]),
    # Orca 43 names the window's role; Orca 48 reads the window's title and
    # text instead.
    (["Return"], "the Information window open: its text",
     [("dialog", "re:^Information Sumora\nThis program calculates"), "re:^Information entry Sumora"]),
    (["Insert+a"], "browse mode in its text (Orca's command: what it says belongs to the step before)", []),
    (["Up"], "the title bar above: the window's title and close button",
     ["Information.", "Close Information push button."]),
    (["shift+Tab"], "out of the window, back to the field", ["Value of the test statistic entry."]),
    (["Tab"], "into the window again: its name and its close button",
     [("Information dialog", "re:^Information Sumora\nThis program calculates"), "Close Information push button."]),
    (["space"], "the window closed: the focus back on the picture", ["Information push button."]),
]

# The key Orca logs for each press, modifiers aside; a typed text's are its
# characters. A key with Insert is Orca's own command, which starts no step:
# Orca logs its press from Firefox but not always from Chromium.
KEYSYMS = {"shift+Tab": "ISO_Left_Tab"}


def presses(step_keys):
    if isinstance(step_keys, str):
        return list(step_keys)
    return [KEYSYMS.get(k, k.split("+")[-1]) for k in step_keys if not k.startswith(ORCA_MODIFIER + "+")]


def drive():
    for keys, _, _ in STEPS:
        if isinstance(keys, str):
            driver.type_text(keys, 100)
            time.sleep(0.5)
        elif keys:
            driver.key(*keys)
        time.sleep(1.5 if keys else 0)  # time to be spoken


def said_at(phrases, expected, position):
    """Where in a stretch's text (its phrases joined by spaces), at or after
    position, the expected phrase ends; None where it is not said there.
    Orca 48 (Debian 13) joins into one phrase what Orca 43 (Debian 12) says
    as two ("Z not selected radio button." for "Z." and "not selected radio
    button"), may leave out a phrase's closing period and says "button" for
    "push button", so an exact phrase is found as whole words, its closing
    period optional; a pattern ("re:")
    is matched against each phrase that starts there or later."""
    if isinstance(expected, tuple):
        ends = [end for one in expected if (end := said_at(phrases, one, position)) is not None]
        return min(ends, default=None)
    if expected.startswith("re:"):
        start = 0
        for phrase in phrases:
            if start >= position and (match := re.search(expected[3:], phrase)):
                return start + match.end()
            start += len(phrase) + 1
        return None
    # Orca 48 calls a push button a button.
    words = re.escape(expected.removesuffix(".")).replace(r"push\ button", r"(?:push\ )?button")
    match = re.compile(rf"(?<!\w){words}\.?(?!\w)").search(" ".join(phrases), position)
    return match.end() if match else None


# Orca 48 (Debian 13) in Chromium may take a focus change without a word
# where Chromium reports a change around it first (the window that held the
# focus removed, or the field's caret, before the focus itself): it then moves
# its own focus there silently, in a different step from run to run. Orca 43
# speaks in every one. So with that Orca in Chromium, a step that only moves
# the focus (its last phrase names a field or a button) may pass in silence,
# which is reported; anything said must still be right, and every step that
# tells a result, a message or a window's text must be said.
def moves_focus(expected):
    return bool(expected) and isinstance(expected[-1], str) and \
        expected[-1].endswith(("entry.", "button.", "radio button"))


def orca_version():
    found = re.search(r"(\d+)\.", subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout)
    return int(found.group(1)) if found else 0


def check(engine, stretches):
    version = orca_version()
    silent_focus = engine == "chromium" and version >= 48
    wanted = [key for keys, _, _ in STEPS for key in presses(keys)]
    got = [key for key, _ in stretches[1:]]
    if got != wanted:
        sys.exit(f"FAIL: {engine}: Orca heard the keys {got}, not {wanted}")
    at = 0
    for keys, what, expected in STEPS:
        at += len(presses(keys))
        if keys and not presses(keys):
            continue  # Orca's own command: what it says is in the step before
        phrases = stretches[at][1]
        echo = presses(keys)[-1].lower() if keys else None
        # Silence: nothing but the key's echo, and at the end Orca's own last words.
        if silent_focus and moves_focus(expected) and \
                all(p.lower() in (echo, "screen reader off.") for p in phrases):
            print(f"NOTE: {engine}: after {keys} ({what}) Orca {version} said nothing")
            continue
        position = 0
        for phrase in expected:
            position = said_at(phrases, phrase, position)
            if position is None:
                sys.exit(f"FAIL: {engine}: after {keys or 'the start'} ({what}) Orca did not say {phrase!r}; "
                         f"it said: {phrases}")
        print(f"{' '.join(keys) if isinstance(keys, list) else keys or 'start':>9}: {' | '.join(phrases)}")


def main(engine, log_path, orca_pid):
    drive()
    try:
        os.kill(orca_pid, 0)
    except ProcessLookupError:
        sys.exit(f"FAIL: {engine}: Orca ended during the run (another Orca started with --replace kills it)")
    # Orca first, while the page is still there: with the browser gone its
    # shutdown fails, and it kills itself before its log's last block is
    # written.
    # On two busy cores Orca has taken longer than 15 s to work through what
    # it still holds and end.
    os.kill(orca_pid, signal.SIGTERM)
    driver.wait_end(orca_pid, timeout=60)
    with open(log_path, errors="replace") as log:
        text = log.read()
    if "ORCA: Shutdown complete" not in text:
        sys.exit(f"FAIL: {engine}: Orca did not shut down cleanly, and its log's last block is lost")
    check(engine, heard(text))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
