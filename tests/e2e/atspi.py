#!/usr/bin/python3
"""Sumora over the accessibility bus (AT-SPI), as an assistive tool sees it.

  atspi.py read ROLE NAME    prints the text of the named accessible
  atspi.py press NAME        runs the action of the named menu item
  atspi.py calculate         the whole calculation through AT-SPI alone:
                             each test chosen by its radio button's action,
                             fields filled through the editable-text
                             interface, Calculate pressed by its action, the
                             result and the tail label read back, then
                             File > Quit chosen by its action

No keyboard or pointer is used, so it runs where no input devices exist
(a headless Wayland compositor)."""
import sys
import time

import pyatspi

# Each test: radio caption, degrees of freedom, statistic, the written
# result, and whether "two-tailed" stands under it.
CASES = [
    ("Z", [], "1.96", ".0500", True),
    ("t", ["10"], "2.228", ".0500", True),
    ("F", ["10", "10"], "2.978", ".0500", False),
    ("Chi-Square", ["10"], "18.307", ".0500", False),
]
DF_FIELDS = ["Degrees of freedom", "Denominator degrees of freedom"]


class Failure(Exception):
    pass


def application(timeout=15):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name.lower() == "sumora":
                return app
        time.sleep(0.2)
    raise Failure("Sumora is not on the accessibility bus")


def find(role, name, timeout=10):
    """The accessible of that role and name, waiting for it to appear."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = pyatspi.findDescendant(
            application(), lambda a: a is not None and a.getRole() == role and a.name == name)
        if found is not None:
            return found
        time.sleep(0.2)
    raise Failure(f"no accessible of role {role} named {name!r}")


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def wait_until(condition, what, timeout=5):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.1)
    raise Failure(f"timed out waiting until {what}")


def act(accessible, *names):
    """Runs the first of the named actions the accessible offers."""
    action = accessible.queryAction()
    offered = [action.getName(i).lower() for i in range(action.nActions)]
    for name in names:
        if name in offered:
            action.doAction(offered.index(name))
            return name
    raise Failure(f"{accessible.name!r} offers {offered}, none of {names}")


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def fill(name, value):
    field = find(pyatspi.ROLE_TEXT, name)
    wait_until(lambda: showing(field), f"{name!r} shows")
    field.queryEditableText().setTextContents(value)
    wait_until(lambda: text_of(field) == value, f"{name!r} reads {value!r}")


def calculate():
    calc = find(pyatspi.ROLE_PUSH_BUTTON, "Calculate")
    result = find(pyatspi.ROLE_TEXT, "p")
    tail = find(pyatspi.ROLE_LABEL, "two-tailed")
    for caption, dfs, statistic, expected, two_tailed in CASES:
        radio = find(pyatspi.ROLE_RADIO_BUTTON, caption)
        used = act(radio, "toggle", "press", "click")
        wait_until(lambda: radio.getState().contains(pyatspi.STATE_CHECKED), f"{caption} is checked")
        for name, value in zip(DF_FIELDS, dfs):
            fill(name, value)
        fill("Value of the test statistic", statistic)
        act(calc, "press", "click")
        wait_until(lambda: showing(result) and text_of(result) == expected,
                   f"the {caption} result reads {expected} (it reads {text_of(result)!r})")
        if showing(tail) != two_tailed:
            raise Failure(f"{caption}: 'two-tailed' shown is {showing(tail)}, expected {two_tailed}")
        print(f"{caption} chosen by its {used!r} action: p {text_of(result)}"
              + (", two-tailed" if two_tailed else ""))
    quit_item = find(pyatspi.ROLE_MENU_ITEM, "Quit")
    act(quit_item, "press", "click", "activate")
    print("File > Quit chosen by its action")


def main():
    try:
        if sys.argv[1:2] == ["read"] and len(sys.argv) == 4:
            role = getattr(pyatspi, "ROLE_" + sys.argv[2].upper())
            print(text_of(find(role, sys.argv[3])))
        elif sys.argv[1:2] == ["press"] and len(sys.argv) == 3:
            act(find(pyatspi.ROLE_MENU_ITEM, sys.argv[2]), "press", "click", "activate")
        elif sys.argv[1:] == ["calculate"]:
            calculate()
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
