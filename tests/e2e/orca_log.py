"""What Orca said after each key, read from its debug log: the desktop's
and the page's screen-reader runs read it alike."""
import re

# Orca logs where it takes each key press; the modifiers start no stretch.
MODIFIERS = {"Shift_L", "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R", "Super_L", "Super_R"}
# A key with Insert is Orca's own command, which starts no stretch either.
ORCA_MODIFIER = "Insert"
# A typed character as Orca logs its key: Orca 43 (Debian 12) by the
# character itself, Orca 48 (Debian 13) by its keysym's name.
CHARACTER_KEYSYMS = {"period": ".", "minus": "-", "comma": ","}


def heard(log):
    """What Orca said between key presses: [(key, [phrases])], the first
    entry (key None) what it said before any key. (A key's echo cannot mark
    a press: Orca 43 speaks "return ", Orca 48 "return", as it speaks a
    typed "a".)"""
    stretches, command = [(None, [])], False
    # A phrase's line may end in its voice's settings (or None); a phrase of several
    # lines (Orca 48 reads a window's whole text as one) goes on in lines
    # indented under the first, which come back here as plain new lines.
    for pressed, phrase in re.findall(r"^vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: '(.*?)' \(\d+\) vvvvv$|"
                                      r"^[^\n]*?SPEECH OUTPUT: '((?:.|\n)*?)'(?: ?\[?\{[^\n]*| voice=[^\n]*| None)?$", log, re.M):
        phrase = re.sub(r"\n\s*", "\n", phrase)
        if pressed == ORCA_MODIFIER:
            command = True
        elif pressed and pressed not in MODIFIERS:
            if not command:
                stretches.append((CHARACTER_KEYSYMS.get(pressed, pressed), []))
            command = False
        elif phrase:
            stretches[-1][1].append(phrase)
    return stretches
