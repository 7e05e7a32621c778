#!/usr/bin/python3
"""Prints the text of the named accessible of Sumora, read over AT-SPI as a
screen reader would: read_accessible_text.py NAME"""
import sys
import time

import pyatspi


def find(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name.lower() != "sumora":
            continue
        found = pyatspi.findDescendant(app, lambda a: a is not None and a.name == name)
        if found is not None:
            return found
    return None


def main():
    name = sys.argv[1]
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        accessible = find(name)
        if accessible is not None:
            print(accessible.queryText().getText(0, -1))
            return 0
        time.sleep(0.2)
    print(f"no accessible named {name!r}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
