#!/usr/bin/python3
"""Random use of Sumora.exe under Wine, checked as it goes (monkey.py and
its modules: the actions and invariants), where no accessibility bus reaches
the program.

Runs inside wine_monkey.sh's X server, window manager and Wine prefix.
Controls are clicked at their places from control_places (BINARY is
Sumora.exe, PLACES the output of control_places.exe); what the program shows
is read from the screen (whether a field is drawn, whether it holds text)
and through the clipboard, which Wine hands to X: click a field, Ctrl+A,
Ctrl+C. A crash is told by Wine's debugger."""
import os
import re
import subprocess
import sys

# The driver (tools/x11/driver), the only road to X11, is no test code: the
# benchmarks and tools use it too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..", "tools", "x11"))

import driver  # noqa: E402
import monkey  # noqa: E402
from driver import MARK, Failure  # noqa: E402
from monkey_platform import DF_FIELDS, EDIT_ENTRIES, Platform  # noqa: E402

# The program's windows, by their class: the process is Wine's.
CLASS = r"^sumora\.exe$"
# How long Wine may take to hand a copy to X.
COPY_SECONDS = 1.5


class Wine(Platform):
    TEXT_KIND = "UTF8_STRING"  # Wine reads text/plain as Latin-1
    # Undo (Ctrl+Z, Alt+Backspace) and Redo (Ctrl+Y), as on Windows.
    RESTORING_KEYS = {"ctrl+z", "alt+BackSpace", "ctrl+y"}
    PRIMARY_SELECTION = False

    def __init__(self, exe):
        self.exe = exe

    def start(self, output):
        env = dict(os.environ, WINEDEBUG=os.environ.get("SUMORA_WINEDEBUG", "-all,err+all"))
        process = subprocess.Popen(["wine64", self.exe], env=env, stdout=output, stderr=subprocess.STDOUT)
        # A first start in a prefix takes Wine a while.
        window = driver.wait_window(self.monkey.program.layout, "calculator", classname=CLASS, timeout=60,
                                    while_running=process.pid)
        return process, window

    def windows(self):
        return driver.program_windows(classname=CLASS)

    def clipboards(self, picture, fifo):
        # The same files as a Windows program names them: drive Z: is the Unix root.
        return {"html naming a Windows file": ("text/html", f'<img src="file:///Z:{picture}">text'),
                "html naming a Windows fifo": ("text/html", f'x<img src="Z:{fifo.replace("/", chr(92))}">y')}

    def crashing(self):
        """Wine's debugger looks at a crash before the program ends."""
        with open(self.monkey.output, errors="replace") as output:
            return "starting debugger" in output.read()

    # ----- what the screen shows -----------------------------------------
    def place(self, control):
        return self.monkey.program.layout.place(control, self.monkey.program.window)

    def shown(self, control):
        """Whether the field is drawn: its frame's grey lines are there, left and right."""
        x, y, width, height = self.place(control)
        return all(driver.ink_columns(left, y + 3, 2, height - 6, MARK) for left in (x, x + width - 2))

    def blank(self, control):
        """Whether the drawn field shows no text: no ink inside its frame but
        the caret, one column."""
        x, y, width, height = self.place(control)
        return len(driver.ink_columns(x + 3, y + 3, width - 6, height - 6, MARK)) <= 1

    def empty(self, control):
        return self.monkey.program.uncovered(control) and self.shown(control) and self.blank(control)

    def menu_titles(self):
        """The runs of ink along the menu bar, in order (File, Edit)."""
        window, layout = self.monkey.program.window, self.monkey.program.layout
        wx, wy, width, _ = driver.geometry(window)
        ox, oy = layout.content_on_screen(window)
        runs = ink_runs(driver.ink_columns(wx, wy + 2, width, oy - wy - 4), gap=8)
        if len(runs) < 2:
            raise Failure(f"the menu bar shows {len(runs)} titles, not File and Edit")
        return {title: ((left + right) // 2 + wx, (wy + oy) // 2)
                for title, (left, right) in zip(["File", "Edit"], runs)}

    def menu_entry(self, entry, rect):
        """The open menu's entries are the rows of ink, top down, less a
        separator's line (ink across the whole menu)."""
        x, y, width, height = rect
        rows = driver.ink_rows(x + 4, y + 2, width - 8, height - 4, MARK)
        entries = [(x + width // 3, y + 2 + (top + bottom) // 2) for top, bottom in ink_runs(rows, gap=3)
                   if bottom - top >= 4]
        if len(entries) != len(EDIT_ENTRIES):
            raise Failure(f"the Edit menu shows {len(entries)} entries, not {len(EDIT_ENTRIES)}")
        return entries[EDIT_ENTRIES.index(entry)]

    def box_button(self, box):
        """The middle of the box's button, the last run of ink in its bottom part."""
        x, y, width, height = driver.geometry(box) or (0, 0, 0, 0)
        band_top = y + height - 45
        rows = ink_runs(driver.ink_rows(x + 5, band_top, width - 10, 40, MARK), gap=2)
        if not rows:
            raise Failure("the message box shows no button")
        top, bottom = max(rows, key=lambda run: run[1] - run[0])
        columns = ink_runs(driver.ink_columns(x + 5, band_top + top, width - 10, bottom - top + 1, MARK), gap=6)
        left, right = max(columns, key=lambda run: run[1] - run[0])
        return x + 5 + (left + right) // 2, band_top + top + 3

    # ----- reading through the clipboard -----------------------------------
    def copied(self, copy):
        """What copy() puts on the clipboard, which Wine hands to X a moment
        later; "" if it copies nothing. A marker of the monkey's own is
        offered first, so that a copy of the same text as before is told from
        none."""
        monkey, program = self.monkey, self.monkey.program
        marker = f"marker {monkey.report.count}"
        monkey.clipboard.offer_text(self.TEXT_KIND, "marker", marker)
        copy()
        program.settle()
        return program.wait_for(lambda: (lambda now: now if now != marker else None)(driver.clipboard()),
                                COPY_SECONDS) or ""

    def read(self, control):
        """The field's text: click it, Ctrl+A, Ctrl+C; None if a message box
        came up late meanwhile (under load), which took the keys instead."""
        x, y, width, height = self.place(control)
        text = self.copied(lambda: (driver.click_at(x + width // 2, y + height // 2), driver.key("ctrl+a", "ctrl+c")))
        name = self.monkey.program.names[control]
        if self.monkey.program.window_of_kind("message-box")[0] is not None:
            self.monkey.report.note(f"a message box came up before {name} was read")
            return None
        self.monkey.report.note(f"read {name} by a click, Ctrl+A, Ctrl+C: {text[:40]!r}")
        return text

    def text(self, control):
        text = self.read(control)
        if text == "" and not self.blank(control):
            # The field shows text: under load the copy can reach X after the
            # wait, so it is read once more before that counts.
            self.monkey.report.note("nothing came through the clipboard: read again")
            text = self.read(control)
        return text

    def box_text(self, box):
        """Ctrl+C in a message box copies its text, as on Windows: title,
        message and buttons, each between lines of dashes."""
        text = self.copied(lambda: (driver.activate(box), driver.key("ctrl+c")))
        parts = [part.strip() for part in re.split(r"-{5,}", text) if part.strip()]
        return parts[1] if len(parts) == 3 else text

    def focused_fields(self):
        """No bus tells where the focus is: the field the action surely gave
        it, or else every degrees-of-freedom field."""
        focus = self.monkey.actions.focus
        return set(DF_FIELDS) if focus is None else {focus} & set(DF_FIELDS)


def ink_runs(positions, gap):
    """Sorted positions grouped into runs split where more than gap lie between: [(first, last)]."""
    runs = []
    for position in positions:
        if runs and position - runs[-1][1] <= gap:
            runs[-1] = (runs[-1][0], position)
        else:
            runs.append((position, position))
    return runs


def main():
    args = monkey.arguments("monkey_wine.py", __doc__)  # exits 2 on a wrong command line
    return monkey.started(Wine(args.binary), args).run()


if __name__ == "__main__":
    sys.exit(main())
