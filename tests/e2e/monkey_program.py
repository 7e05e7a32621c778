"""The program under the monkey: its process, its windows and the waits for it.

Its windows as the platform finds them and the layout tells them apart, what
lies over the calculator, and the waits, each for an event or a state with a
deadline: that it has taken the input so far, that a window opens or
closes."""
import subprocess
import time

import driver
from driver import Failure
from monkey_platform import CONTROLS, CRASH_SECONDS, HANG_SECONDS, WINDOW_SECONDS


class Program:
    def __init__(self, platform, layout, report):
        self.platform, self.layout, self.report = platform, layout, report
        self.names = {control: layout.name_of(control) for control in CONTROLS}
        self.process = self.window = None
        self.slowest = (0, 0)  # the longest the program took to take an action, and after which
        self.menu_titles = {}

    def start(self, output):
        """Starts the program, its output to the file output, and waits
        until its calculator is in front and has taken its input."""
        with open(output, "w") as printed:
            self.process, self.window = self.platform.start(printed)
        driver.activate(self.window)
        self.settle()
        self.menu_titles = self.platform.menu_titles()

    # ----- its windows -------------------------------------------------
    def windows(self):
        """The program's shown windows by kind: [(id, kind, (x, y, width, height))]."""
        return [(wid, self.layout.kind_of(rect, driver.title_of(wid), managed), rect)
                for wid, (rect, managed) in self.platform.windows().items()]

    def window_of_kind(self, kind):
        """The shown window of that kind and where it lies, or (None, None)."""
        return next(((wid, rect) for wid, found, rect in self.windows() if found == kind), (None, None))

    def menus(self):
        """The program's open menus (windows the window manager does not
        manage): [(id, (x, y, width, height))]."""
        return [(wid, rect) for wid, (rect, managed) in self.platform.windows().items() if not managed]

    def is_edit_menu(self, rect):
        """Whether the open menu is Edit's, by where it opens: below its
        title, as far left of the title's middle as the File menu opens
        left of File's."""
        x, _ = self.menu_titles["Edit"]
        ox, oy = self.layout.content_on_screen(self.window)
        file_x, _ = self.menu_titles["File"]
        return abs(rect[0] - (x - (file_x - ox))) <= 12 and abs(rect[1] - oy) <= 8

    def covering(self, *points):
        """What takes a click at one of the points (x, y) on the screen
        instead of the calculator: an open menu or a message box (anywhere:
        it blocks the calculator), or a window of the program above it there,
        with its frame; None if a click there lands on the calculator."""
        order = driver.stacking()
        calculator = int(self.window, 0)
        for wid, (rect, managed) in self.platform.windows().items():
            if wid == self.window:
                continue
            kind = self.layout.kind_of(rect, driver.title_of(wid), managed)
            if kind == "message-box" or not managed:
                return kind
            wx, wy, width, height = rect
            left, right, top, bottom = driver.frame_extents(wid)
            above = int(wid, 0) in order and calculator in order and order.index(int(wid, 0)) > order.index(calculator)
            if above and any(wx - left <= x < wx + width + right and wy - top <= y < wy + height + bottom
                             for x, y in points):
                return kind
        return None

    def uncovered(self, control):
        """Whether nothing lies over the control's place in the calculator."""
        x, y, width, height = self.layout.place(control, self.window)
        return self.covering((x, y), (x + width - 1, y), (x, y + height - 1), (x + width - 1, y + height - 1)) is None

    # ----- waits -------------------------------------------------------
    def wait_for(self, condition, seconds=WINDOW_SECONDS):
        """The condition's value once it holds, or its last value at the deadline."""
        deadline = time.monotonic() + seconds
        while True:
            value = condition()
            if value or time.monotonic() > deadline:
                return value
            time.sleep(0.02)

    def settle(self, seconds=HANG_SECONDS):
        """Waits until the program has taken the input so far: it answers a
        ping only from the loop that takes its input, once it has taken what
        came before, so the third answer comes after the press and the
        release of a click were handled and what they drew was put on the
        screen (Wine puts a window's drawing there each time its thread has
        nothing more to do)."""
        started = time.monotonic()
        for _ in range(3):
            deadline = time.monotonic() + seconds
            while not driver.answers(self.window, 0.5):
                if self.process.poll() is not None:
                    raise Failure(f"the program ended with exit code {self.process.returncode}", ending=True)
                if time.monotonic() > deadline:
                    # A crash stops the program while it reports; told apart from a hang.
                    try:
                        code = self.process.wait(timeout=CRASH_SECONDS if self.platform.crashing() else 0)
                    except subprocess.TimeoutExpired:
                        raise Failure(f"the program does not take its input within {seconds} s")
                    raise Failure(f"the program ended with exit code {code}", ending=True)
        self.slowest = max(self.slowest, (time.monotonic() - started, self.report.count))
