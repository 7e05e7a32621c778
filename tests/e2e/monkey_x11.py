#!/usr/bin/python3
"""Random use of the desktop Sumora, checked as it goes (monkey.py and its
modules: the actions and invariants); or, given bookkeeping for a seed, a
scripted run that checks the monkey's own count of pastes.

Runs inside monkey.sh's X server, window manager and D-Bus session. The
program's controls are found, placed and read over the accessibility bus;
any sanitizer report it writes is a failure."""
import glob
import os
import subprocess
import sys
import time

# The driver (tools/x11/driver), the only road to X11, is no test code: the
# benchmarks and tools use it too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..", "tools", "x11"))

import driver  # noqa: E402
import monkey  # noqa: E402
from driver import Failure  # noqa: E402
from monkey_platform import ANSWER_SECONDS, DF_FIELDS, Platform  # noqa: E402


class X11(Platform):
    RESTORING_KEYS = {"ctrl+z", "ctrl+shift+z"}

    def __init__(self, binary):
        self.binary = binary

    def start(self, output):
        env = dict(os.environ)
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            env[name] = ":".join(filter(None, [env.get(name, ""), f"log_path={self.reports()}"]))
        process = subprocess.Popen([self.binary], env=env, stdout=output, stderr=subprocess.STDOUT)
        driver.bus_timeouts(2000, 15000)
        window = driver.wait_window(self.monkey.program.layout, "calculator", pid=process.pid, timeout=20,
                                    while_running=process.pid)
        return process, window

    def windows(self):
        return driver.program_windows(pid=self.monkey.program.process.pid)

    # ----- sanitizer reports -------------------------------------------
    def reports(self, pattern=""):
        return os.path.join(self.monkey.work, "sanitizer" + pattern)

    def crashing(self):
        return bool(glob.glob(self.reports("*")))

    def check_reports(self):
        for path in glob.glob(self.reports("*")):
            with open(path, errors="replace") as report:
                raise Failure("a sanitizer report was written:\n" + report.read()[:3000])

    def ending_report(self):
        lines = []
        for path in glob.glob(self.reports("*")):
            with open(path, errors="replace") as log:
                lines += [f"{path}:"] + log.read()[:3000].splitlines()
        return lines

    # ----- what the accessibility bus says ------------------------------
    def on_bus(self, read, what):
        """What read() gives; the accessibility tree can be in flux for a
        moment (a message box or window just went away): the program must
        answer within 2 s."""
        deadline = time.monotonic() + ANSWER_SECONDS
        while True:
            try:
                return read()
            except Exception as error:
                if time.monotonic() > deadline:
                    raise Failure(f"the program does not answer over AT-SPI within {ANSWER_SECONDS} s "
                                  f"({what}: {error})")
                time.sleep(0.1)

    def lookup(self, control, role_name=None):
        """The control by any name it takes (the first field is named after
        the numerator while F is chosen), or None."""
        for name in self.monkey.program.layout.names_of(control):
            found = driver.lookup(name, role_name)
            if found is not None:
                return found
        return None

    def field(self, control):
        field = self.lookup(control, "text")
        if field is None:
            raise Failure(f"no field {self.monkey.program.names[control]!r} on the accessibility bus")
        return field

    def menu_titles(self):
        return {title: middle(driver.extents(driver.find(title, "menu item"))) for title in ("File", "Edit")}

    def menu_entry(self, entry, rect):
        found = driver.lookup(entry, "menu item")
        return middle(driver.extents(found)) if found is not None and driver.showing(found) else None

    def place(self, control):
        """Where the bus places the control; a hidden one is not there to click."""
        found = self.lookup(control)
        if found is None:
            return None
        x, y, width, height = driver.extents(found)
        return (x, y, width, height) if width >= 5 and height >= 5 else None

    def shown(self, control):
        return self.on_bus(lambda: driver.showing(self.field(control)), f"{self.monkey.program.names[control]} shown")

    def text(self, control):
        return self.on_bus(lambda: driver.text_of(self.field(control)),
                           f"{self.monkey.program.names[control]}'s text")

    def empty(self, control):
        return self.text(control) == ""

    def focused_fields(self):
        fields = set()
        for control in DF_FIELDS:
            try:
                if driver.focused(self.field(control)):
                    fields.add(control)
            except Exception:
                fields.add(control)
        return fields

    def box(self):
        return driver.wait_until(driver.message_box, "the message box is on the accessibility bus",
                                 ANSWER_SECONDS)

    def box_text(self, box):
        return " ".join(label.name for label in driver.within(self.box(), "label") if label.name)

    def box_button(self, box):
        buttons = driver.within(self.box(), "push button")
        if not buttons:
            raise Failure("the message box shows no button on the accessibility bus")
        return middle(driver.extents(buttons[0]))


def middle(rect):
    x, y, width, height = rect
    return x + width // 2, y + height // 2


def check_bookkeeping(run):
    """The steps of a run that once failed on a sound program: the calculator,
    raised by a click, lies over the Information window where a paste into
    Information clicks, right on the denominator field. Each paste must land
    in Information, or be counted where it did land."""
    program, report, actions = run.program, run.report, run.actions
    denominator = program.names["df2Edit"]
    report.log("click F")
    driver.click(program.names["FBtn"])
    field = driver.find(denominator, "text")
    driver.wait_until(lambda: driver.showing(field), "the denominator field shows")
    actions.set_clipboard("plain")
    report.log("click Information")
    driver.click(program.names["Canvas2"])
    information = driver.wait_until(lambda: program.window_of_kind("information")[0], "Information opens")
    x, y, w, h = driver.place(denominator)
    point = (x + w // 2, y + h // 2)
    driver.move_window(information, point[0] - 100, point[1] - 100)
    ix, iy, iw, ih = driver.geometry(information)
    if not (ix < point[0] < ix + iw and iy < point[1] < iy + ih):
        raise Failure("the Information window could not be moved over the denominator field")
    for by_middle_click in (False, True):
        # The bell curve, top left, lies outside Information.
        report.log("click the calculator's bell curve, which raises the calculator")
        driver.click("Canvas3", layout=program.layout, wid=program.window)
        actions.paste_into_information(information, point, by_middle_click)
        program.settle()
        run.check()
    run.quit()
    print("monkey: the pastes into Information were counted where they landed")


def main():
    args = monkey.arguments("monkey_x11.py", __doc__, bookkeeping=True)  # exits 2 on a wrong command line
    if args.seed != "bookkeeping":
        return monkey.started(X11(args.binary), args).run()
    run = monkey.started(X11(args.binary), args, seed=0)
    try:
        check_bookkeeping(run)
        return 0
    except Failure as failure:
        run.failed(failure)
        return 1
    finally:
        run.stop()


if __name__ == "__main__":
    sys.exit(main())
