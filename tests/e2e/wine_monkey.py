#!/usr/bin/python3
"""Random use of Sumora.exe under Wine, checked as it goes: the desktop
monkey (monkey.py) where no accessibility bus reaches the program.

Runs inside wine_monkey.sh's X server, window manager and Wine prefix. Every
action is drawn from SEED, so a seed replays the same run. Controls are
clicked at their places from control_places; what the program shows is read
from the screen (whether a field is drawn, whether it holds text) and
through the clipboard, which Wine hands to X: click a field, Ctrl+A, Ctrl+C.
Whether the program answers is asked of its window thread: Wine answers a
ping (_NET_WM_PING) only while that thread takes its messages.

Every 50 actions it checks that the program is alive and answers within 2 s,
that a shown result reads "." and four digits and that the shown
degrees-of-freedom fields hold only digits (unless something was pasted
into them since a test selection emptied them). Each window it opens on
purpose (About, Information, a message box, a menu) must open, and close
when it closes it. At the end Ctrl+Q must end the program with exit code 0.
On the first failure it prints the seed, the action number, the last 30
actions and what Wine and the program printed last, and exits 1."""
import argparse
import os
import re
import subprocess
import sys
import time

import driver
import monkey
from driver import Failure
from monkey import CONTROLS, DF_FIELDS, FIELDS, KEYS, MODIFIERS, RADIOS

# The program's windows, by their class: the process is Wine's.
CLASS = r"^sumora\.exe$"
# How long one action may keep the window thread from its messages before
# the program counts as hung; a check asks for an answer within 2 s.
HANG_SECONDS = 5
ANSWER_SECONDS = 2
CRASH_SECONDS = 20
# How long a window the monkey opens or closes may take to show or go.
WINDOW_SECONDS = 3
# The keys that bring earlier text back on Windows: Undo (Ctrl+Z, Alt+Backspace)
# and Redo (Ctrl+Y).
RESTORING_KEYS = {"ctrl+z", "alt+BackSpace", "ctrl+y"}
EDIT_ENTRIES = monkey.EDIT_ENTRIES  # the Edit menu's shown entries, top down
# A pixel whose red, green and blue add up to less than this is ink (black
# text, the caret); less than MARK, anything drawn on a white or light grey
# ground (a frame's grey line, a disabled entry's grey text).
INK = 384
MARK = 700


class WineMonkey(monkey.Monkey):
    # Wine reads text/plain as Latin-1: the texts are offered as UTF-8.
    TEXT_KIND = "UTF8_STRING"

    def __init__(self, exe, layout, seed, seconds, work):
        self.focus = None           # the control an action's Ctrl+V surely goes to, if known
        self.menu_titles = None     # the menu bar's titles, measured once: {title: (x, y)} on screen
        self.slowest = (0, 0)       # the longest the window thread took to take an action, and after which
        super().__init__(exe, layout, seed, seconds, work)

    def start(self, exe):
        env = dict(os.environ, WINEDEBUG=os.environ.get("SUMORA_WINEDEBUG", "-all,err+all"))
        with open(self.output, "w") as output:
            self.process = subprocess.Popen(["wine64", exe], env=env, stdout=output, stderr=subprocess.STDOUT)
        # A first start in a prefix takes Wine a while.
        self.window = driver.wait_window(self.layout, "calculator", classname=CLASS, timeout=60,
                                         while_running=self.process.pid)
        driver.activate(self.window)
        self.settle()
        self.menu_titles = self.measure_menu_bar()

    def make_files(self):
        files = super().make_files()
        # The same pictures as a Windows program names them: drive Z: is the
        # Unix root.
        picture = os.path.realpath(os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..",
                                                "resources", "Curve.png"))
        fifo = os.path.join(self.work, "fifo")
        for name, kind, text in [
                ("html naming a Windows file", "text/html", f'<img src="file:///Z:{picture}">text'),
                ("html naming a Windows fifo", "text/html", f'x<img src="Z:{fifo.replace("/", chr(92))}">y'),
                ("empty text", self.TEXT_KIND, "")]:
            path = os.path.join(self.work, name.replace(" ", "_"))
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
            files[name] = (kind, path)
        return files

    # ----- the windows -------------------------------------------------
    def windows(self):
        return [(wid, self.layout.kind_of(rect, driver.title_of(wid), managed), rect)
                for wid, (rect, managed) in shown_windows().items()]

    def menus(self):
        """The program's open menus (windows the window manager does not
        manage): [(id, (x, y, width, height))]."""
        return [(wid, rect) for wid, (rect, managed) in shown_windows().items() if not managed]

    def wait_for(self, condition, seconds=WINDOW_SECONDS):
        deadline = time.monotonic() + seconds
        while True:
            value = condition()
            if value or time.monotonic() > deadline:
                return value
            time.sleep(0.02)

    def settle(self, seconds=HANG_SECONDS):
        """Waits until the window thread has taken the input so far: it
        answers a ping only when it next asks for its messages, so the third
        answer comes after the press and the release of a click were handled."""
        started = time.monotonic()
        for _ in range(3):
            deadline = time.monotonic() + seconds
            while not driver.answers(self.window, 0.5):
                if self.process.poll() is not None:
                    raise Failure(f"the program ended with exit code {self.process.returncode}", ending=True)
                if time.monotonic() > deadline:
                    # A crash stops the program while Wine's debugger looks
                    # at it, then ends it: told apart from a hang.
                    with open(self.output, errors="replace") as output:
                        crashed = "starting debugger" in output.read()
                    try:
                        code = self.process.wait(timeout=CRASH_SECONDS if crashed else 0)
                    except subprocess.TimeoutExpired:
                        raise Failure(f"the program's window thread does not answer within {seconds} s")
                    raise Failure(f"the program ended with exit code {code}", ending=True)
        self.slowest = max(self.slowest, (time.monotonic() - started, self.count))

    def covering(self, *points):
        """What takes a click at one of the points (x, y) on the screen
        instead of the calculator: an open menu or a message box (anywhere:
        it blocks the calculator), or a window of the program above it there,
        with its frame; None if a click there lands on the calculator."""
        order = driver.stacking()
        calculator = int(self.window, 0)
        for wid, (rect, managed) in shown_windows().items():
            if wid == self.window:
                continue
            kind = self.layout.kind_of(rect, driver.title_of(wid), managed)
            if kind == "message-box" or not managed:
                return kind
            wx, wy, width, height = rect
            left, right, top, bottom = frame_extents(wid)
            above = int(wid, 0) in order and calculator in order and order.index(int(wid, 0)) > order.index(calculator)
            if above and any(wx - left <= x < wx + width + right and wy - top <= y < wy + height + bottom
                             for x, y in points):
                return kind
        return None

    # ----- what the screen shows -----------------------------------------
    def place(self, control):
        return self.layout.place(control, self.window)

    def shown(self, control):
        """Whether the field is drawn: its frame's grey lines are there, left and right."""
        x, y, width, height = self.place(control)
        return all(ink_columns(left, y + 3, 2, height - 6, MARK) for left in (x, x + width - 2))

    def empty(self, control):
        """Whether the drawn field shows no text: no ink inside its frame but
        the caret, one column."""
        x, y, width, height = self.place(control)
        return len(ink_columns(x + 3, y + 3, width - 6, height - 6, MARK)) <= 1

    def uncovered(self, control):
        x, y, width, height = self.place(control)
        return self.covering((x, y), (x + width - 1, y), (x, y + height - 1), (x + width - 1, y + height - 1)) is None

    def measure_menu_bar(self):
        """Where the menu bar's titles lie: the runs of ink along the bar,
        in order (File, Edit)."""
        wx, wy, width, _ = driver.geometry(self.window)
        ox, oy = self.layout.content_on_screen(self.window)
        runs = ink_runs(ink_columns(wx, wy + 2, width, oy - wy - 4), gap=8)
        if len(runs) < 2:
            raise Failure(f"the menu bar shows {len(runs)} titles, not File and Edit")
        return {title: ((left + right) // 2 + wx, (wy + oy) // 2)
                for title, (left, right) in zip(["File", "Edit"], runs)}

    def menu_entries(self, rect):
        """Where an open menu's entries lie: the rows of ink, top down, less
        a separator's line (ink across the whole menu)."""
        x, y, width, height = rect
        rows = ink_rows(x + 4, y + 2, width - 8, height - 4, MARK)
        entries = []
        for top, bottom in ink_runs(rows, gap=3):
            if bottom - top >= 4:
                entries.append((x + width // 3, y + 2 + (top + bottom) // 2))
        return entries

    def note(self, text):
        """A step of a check or of reading, told under the last action: the
        report keeps the last 30 actions."""
        if self.history:
            self.history[-1] += f"\n       {text}"
        else:
            self.history.append(f"0: {text}")
        if monkey.VERBOSE:
            print(f"       {text}", flush=True)

    # ----- reading through the clipboard -----------------------------------
    def copied(self, copy):
        """What copy() puts on the clipboard, which Wine hands to X a moment
        later; "" if it copies nothing. A marker of the monkey's own is
        offered first, so that a copy of the same text as before is told from
        none."""
        marker = f"marker {self.count}"
        path = os.path.join(self.work, "marker")
        with open(path, "w") as out:
            out.write(marker)
        self.drop_clipboard()
        self.clipboard_owners = driver.offer_clipboard(self.TEXT_KIND, path)
        if not self.wait_for(lambda: driver.clipboard() == marker, 2):
            raise Failure("the clipboard does not take the monkey's marker")
        copy()
        self.settle()
        text = self.wait_for(lambda: (lambda now: now if now != marker else None)(driver.clipboard()), 1.5)
        return text or ""

    def read_field(self, control):
        """The field's text: click it, Ctrl+A, Ctrl+C; None if a message box
        came up late meanwhile (under load), which took the keys instead."""
        x, y, width, height = self.place(control)
        text = self.copied(lambda: (driver.click_at(x + width // 2, y + height // 2), driver.key("ctrl+a", "ctrl+c")))
        if self.window_of_kind("message-box")[0] is not None:
            self.note(f"a message box came up before {self.names[control]} was read")
            return None
        self.note(f"read {self.names[control]} by a click, Ctrl+A, Ctrl+C: {text[:40]!r}")
        return text

    def drop_clipboard(self):
        for owner in self.clipboard_owners:
            owner.kill()
            owner.wait()
        self.clipboard_owners = []

    # ----- actions -----------------------------------------------------
    def act(self):
        self.focus = None
        self.close_other_menus()
        # A key or a click may choose an entry of the open Edit menu, Paste or
        # Undo among them.
        edit_menu_open = bool(self.menus())
        choice = self.rng.choices(
            ["control", "menu", "about", "anywhere", "key", "type", "calculation", "clipboard", "paste",
             "close information"],
            weights=[32, 6, 2, 5, 26, 7, 6, 8, 12, 3])[0]
        may_ask = getattr(self, "do_" + choice.replace(" ", "_"))()
        self.settle()
        if edit_menu_open:
            self.focus = None
            self.taint_focused_field()
        box = self.wait_for(lambda: self.window_of_kind("message-box")[0], 0.3 if may_ask else 0)
        if box is not None:
            self.answer_message_box(box)

    def close_other_menus(self):
        """The File menu and the window's system menu (Alt+Space) each have an
        entry that ends the program, which a random key or click would choose
        now and then: they are closed before anything else is done. The Edit
        menu stays open to what comes."""
        for _ in range(3):
            others = [wid for wid, rect in self.menus() if not self.is_edit_menu(rect)]
            if not others:
                return
            self.log("close a menu other than Edit with Escape")
            driver.key("Escape")
            self.settle()
        raise Failure("an open menu does not close on Escape")

    def is_edit_menu(self, rect):
        """Whether the open menu is Edit's, by where it opens: below its
        title, as far left of the title's middle as the File menu opens
        left of File's."""
        x, _ = self.menu_titles["Edit"]
        ox, oy = self.layout.content_on_screen(self.window)
        file_x, _ = self.menu_titles["File"]
        return abs(rect[0] - (x - (file_x - ox))) <= 12 and abs(rect[1] - oy) <= 8

    def answer_message_box(self, box):
        """Answers the box with Return, Escape or a click on its button; it
        must then close. Now and then its text is copied and logged first."""
        if self.rng.random() < 0.3:
            text = self.copy_message(box)
            if not text.strip():
                raise Failure("the message box copies no text")
        how = self.rng.choice(["Return", "Escape", "click"])
        self.log(f"answer the message box with {how}")
        if how == "click":
            x, y, width, height = driver.geometry(box) or (0, 0, 0, 0)
            driver.click_at(*self.box_button(x, y, width, height))
        else:
            driver.activate(box)
            driver.key(how)
        self.settle()
        if self.wait_for(lambda: box not in shown_windows()) is False:
            raise Failure(f"the message box did not close on {how}")

    def box_button(self, x, y, width, height):
        """The middle of the box's button, the last run of ink in its bottom
        part."""
        band_top = y + height - 45
        rows = ink_runs(ink_rows(x + 5, band_top, width - 10, 40, MARK), gap=2)
        if not rows:
            raise Failure("the message box shows no button")
        top, bottom = max(rows, key=lambda run: run[1] - run[0])
        columns = ink_runs(ink_columns(x + 5, band_top + top, width - 10, bottom - top + 1, MARK), gap=6)
        left, right = max(columns, key=lambda run: run[1] - run[0])
        return x + 5 + (left + right) // 2, band_top + top + 3

    def copy_message(self, box):
        """The box's text: Ctrl+C in a message box copies it, as on Windows."""
        text = self.copied(lambda: (driver.activate(box), driver.key("ctrl+c")))
        # Title, message and buttons, each between lines of dashes.
        parts = [part.strip() for part in re.split(r"-{5,}", text) if part.strip()]
        self.log(f"copy the message box's text: {parts[1] if len(parts) == 3 else text!r}")
        return parts[1] if len(parts) == 3 else text

    def do_control(self):
        control = self.rng.choice(CONTROLS)
        x, y, width, height = self.place(control)
        point = (x + self.rng.randint(2, width - 2), y + self.rng.randint(2, height - 2))
        self.log(f"click {self.names[control]}")
        return self.click_control_at(control, point)

    def click_control_at(self, control, point):
        """Clicks the control at the point; where nothing lies over it, what
        the click must do is checked. Whether a message box may come."""
        lands = self.covering(point) is None
        if control == "Canvas2" and lands:
            driver.click_at(*point)
            self.settle()
            if not self.wait_for(lambda: self.window_of_kind("information")[0]):
                raise Failure("a click on the Information picture showed no Information window")
            return False
        if control == "CalcBtn" and lands:
            result_seen = self.uncovered("pEdit")
            driver.click_at(*point)
            self.settle()
            self.expect_an_answer(result_seen, "Calculate")
            return True
        driver.click_at(*point)
        if control in RADIOS and lands:
            self.settle()
            self.forget_emptied_fields()
        return False

    def expect_an_answer(self, result_seen, how):
        """After a calculation asked for: a message box, or else a result,
        which is read at once (the next edit withdraws it)."""
        if self.wait_for(lambda: self.window_of_kind("message-box")[0], 0.3) or not result_seen:
            return
        if not self.wait_for(lambda: self.shown("pEdit")):
            raise Failure(f"{how} showed neither a result nor a message box")
        self.check_result()

    def do_anywhere(self):
        super().do_anywhere()
        return True  # Calculate may lie there

    def do_key(self):
        key = self.rng.choice(MODIFIERS) + self.rng.choice(KEYS)
        self.log(f"key {key}")
        driver.key(key)
        if key in RESTORING_KEYS:
            self.taint_focused_field()
        return key.endswith(("Return", "space"))

    def do_type(self):
        """Types a few characters, mostly what a number is written with."""
        text = "".join(self.rng.choice("0123456789" * 3 + ".-/e ax") for _ in range(self.rng.randint(1, 6)))
        self.log(f"type {text!r}")
        driver.run("xdotool", "type", "--delay", "20", "--", text)
        return False

    def do_about(self):
        """About by the Edit menu; the About window must show, and go on a
        click or a key."""
        self.do_menu("Edit", "About Sumora")
        self.close_about()
        return False

    def do_calculation(self):
        """A whole calculation as a person makes one: a test chosen, its
        degrees of freedom and its statistic typed in, then Return or
        Calculate. The numbers are mostly in range and now and then not; now
        and then a letter slips in, which the fields must refuse."""
        self.log("calculate: first close what lies over the calculator")
        self.uncover_calculator()
        test = self.rng.choice(RADIOS)
        self.click_in(test, "calculate: choose")
        self.settle()
        time.sleep(0.1)  # Wine puts what the program drew on the screen a moment later
        self.forget_emptied_fields()
        degrees = {"ZBtn": [], "TBtn": ["df1Edit"], "FBtn": ["df1Edit", "df2Edit"], "XBtn": ["df1Edit"]}[test]
        for control in degrees:
            text = self.rng.choice([str(self.rng.randint(1, 30)), str(self.rng.randint(1, 9999)), "0", "10000"])
            self.type_into(control, self.with_slip(text))
            # Typed into a field its selection emptied: digits only, now.
            if self.names[control] not in self.tainted and self.shown(control):
                value = self.read_field(control)
                if value is not None and not re.fullmatch(r"\d*", value):
                    raise Failure(f"{self.names[control]!r} holds {value!r} after typing")
        low, high = {"ZBtn": (-9.5, 9.5), "TBtn": (0, 12), "FBtn": (0.5, 30), "XBtn": (0, 60)}[test]
        statistic = f"{self.rng.uniform(low, high):.{self.rng.randint(0, 3)}f}"
        self.type_into("zEdit", self.with_slip(statistic))
        if self.rng.random() < 0.5:
            self.log("calculate: Return")
            result_seen = self.uncovered("pEdit")
            driver.key("Return")
            self.settle()
            self.expect_an_answer(result_seen, "Return")
        else:
            self.click_in("CalcBtn", "calculate: click")
        return True

    def with_slip(self, text):
        if self.rng.random() < 0.2:
            at = self.rng.randrange(len(text) + 1)
            return text[:at] + self.rng.choice("eax ,") + text[at:]
        return text

    def click_in(self, control, what):
        """Clicks the control as do_control does, told as what."""
        x, y, width, height = self.place(control)
        point = (x + self.rng.randint(2, width - 2), y + self.rng.randint(2, height - 2))
        self.log(f"{what} {self.names[control]}")
        self.click_control_at(control, point)

    def type_into(self, control, text):
        x, y, width, height = self.place(control)
        self.log(f"calculate: type {text!r} into {self.names[control]}")
        driver.click_at(x + width // 2, y + height // 2)
        driver.run("xdotool", "type", "--delay", "20", "--", text)
        self.settle()

    def do_menu(self, title=None, entry=None):
        title = title or self.rng.choice(["File", "Edit"])
        by_mouse = self.rng.random() < 0.5
        if self.menus():
            self.log("close the open menu with Escape")
            driver.key("Escape")
            self.settle()
        x, y = self.menu_titles[title]
        if by_mouse:
            self.log(f"open the {title} menu by a click")
            lands = self.covering((x, y)) is None
            driver.click_at(x, y)
        else:
            # Alt alone takes the keyboard to the menu bar's title used last,
            # or back from the bar: Escape first leaves the bar, where a menu
            # closed by Escape leaves the keyboard. Right then goes on to the
            # other menu. The first Alt after the window's system menu
            # (Alt+Space) does not reach the bar, whose Alt went to that menu:
            # a person presses it again.
            lands = driver.activate(self.window) and self.covering((x, y)) is None
            for attempt in ("", " again"):
                self.log(f"open the {title} menu by Escape, Alt, Down{attempt}")
                for step in (lambda: driver.key("Escape"), tap_alt, lambda: driver.key("Down")):
                    self.settle()  # a change of the active window or of the focus ends a press of Alt
                    step()
                self.settle()
                if not lands or self.wait_for(self.menus, 1):
                    break
        self.settle()
        menu = self.wait_for(self.menus) if lands else self.menus()
        if menu and not by_mouse and self.is_edit_menu(menu[0][1]) != (title == "Edit"):
            self.log(f"go on to the {title} menu by Right")
            driver.key("Right")
            self.settle()
            menu = self.wait_for(lambda: [(wid, rect) for wid, rect in self.menus()
                                          if self.is_edit_menu(rect) == (title == "Edit")])
        if not menu:
            if lands:
                raise Failure(f"the {title} menu did not open")
            return False
        wid, rect = menu[0]
        if entry is None and title == "Edit" and self.rng.random() < 0.7:
            entry = self.rng.choice(EDIT_ENTRIES)
        if entry is None:
            self.log("close the menu with Escape")
            driver.key("Escape")
            self.settle()
            if self.wait_for(lambda: not self.menus()) is False:
                raise Failure("an open menu does not close on Escape")
            return False
        return self.choose(entry, rect)

    def choose(self, entry, rect):
        """Chooses the Edit menu's entry by a click on it, or About by Up,
        Return: Up wraps round to the last entry; About is always enabled."""
        by_keys = entry == "About Sumora" and self.rng.random() < 0.5
        if by_keys:
            self.log("choose Edit > About Sumora by Up, Return")
            driver.key("Up", "Return")
        else:
            entries = self.menu_entries(rect)
            if len(entries) != len(EDIT_ENTRIES):
                raise Failure(f"the Edit menu shows {len(entries)} entries, not {len(EDIT_ENTRIES)}")
            self.log(f"click Edit > {entry}")
            driver.click_at(*entries[EDIT_ENTRIES.index(entry)])
        self.settle()
        if entry in ("Paste", "Undo"):
            self.taint_focused_field()
        if entry == "About Sumora":
            if not self.wait_for(lambda: self.window_of_kind("splash")[0]):
                raise Failure("Edit > About Sumora showed no About window")
            if self.rng.random() < 0.5:
                self.close_about()
        elif self.menus():
            # A disabled entry leaves the menu open.
            self.log("close the menu with Escape")
            driver.key("Escape")
        return False

    def close_about(self):
        """Closes the About window by a click on it or a key, as a person
        does; it must then go."""
        about, rect = self.window_of_kind("splash")
        if about is None:
            return
        if self.rng.random() < 0.5:
            x, y, width, height = rect
            point = (x + self.rng.randrange(width), y + self.rng.randrange(height))
            self.log(f"click the About window at {point[0] - x},{point[1] - y}")
            # Information may lie over it there; a person clicks where the
            # About window shows, so it is brought up first.
            driver.activate(about)
            driver.click_at(*point)
        else:
            key = self.rng.choice(KEYS)
            self.log(f"press {key} in the About window")
            driver.activate(about)
            driver.key(key)
        self.settle()
        if self.wait_for(lambda: self.window_of_kind("splash")[0] is None) is False:
            raise Failure("the About window did not close on a click or a key")

    def do_paste(self):
        information, rect = self.window_of_kind("information")
        if information and self.rng.random() < 0.5:
            x, y, w, h = rect
            point = (x + self.rng.randint(20, w - 40), y + self.rng.randint(20, h - 20))
            self.paste_into_information(information, point, by_middle_click=False)
            return False
        control = self.rng.choice(FIELDS)
        x, y, width, height = self.place(control)
        point = (x + self.rng.randint(2, width - 2), y + self.rng.randint(2, height - 2))
        self.log(f"paste into {self.names[control]} by Ctrl+V")
        # Clicked where it is drawn and nothing lies over it, the field takes
        # the focus; otherwise the paste goes wherever the focus was.
        if self.covering(point) is None and self.shown(control):
            self.focus = control
        driver.click_at(*point)
        self.paste_by_ctrl_v()
        return False

    def paste_into_information(self, information, point, by_middle_click):
        self.focus = "Information" if not self.menus() else None
        super().paste_into_information(information, point, by_middle_click)

    def do_close_information(self):
        information, _ = self.window_of_kind("information")
        super().do_close_information()
        if information is not None and self.window_of_kind("message-box")[0] is None:
            self.settle()
            if self.wait_for(lambda: information not in shown_windows()) is False:
                raise Failure("the Information window did not close as its close button asked")
        return False

    # ----- the bookkeeping of pastes ---------------------------------------
    def taint_focused_field(self):
        """A paste or an undo where the focus is known taints that field;
        where it is not, every degrees-of-freedom field."""
        if self.focus is None:
            self.tainted.update(self.df_names)
        elif self.focus in DF_FIELDS:
            self.tainted.add(self.names[self.focus])

    def forget_emptied_fields(self):
        """A test selection empties the fields: a drawn one that shows no
        text now holds none."""
        for control in DF_FIELDS:
            name = self.names[control]
            if name in self.tainted and self.uncovered(control) and self.shown(control) and self.empty(control):
                self.tainted.discard(name)

    # ----- checks ------------------------------------------------------
    def check(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended with exit code {self.process.returncode}", ending=True)
        if self.window not in shown_windows():
            raise Failure("the calculator window is no longer mapped")
        if not driver.answers(self.window, ANSWER_SECONDS):
            raise Failure(f"the program's window thread does not answer within {ANSWER_SECONDS} s")
        self.uncover_calculator()
        shown = [control for control in ["pEdit"] + DF_FIELDS if self.shown(control)]
        self.note("check: shown: " + ", ".join(
            self.names[control] + (" (pasted into)" if self.names[control] in self.tainted
                                   else " (empty)" if self.empty(control) else "") for control in shown))
        if "pEdit" in shown:
            self.check_result()
        for control in DF_FIELDS:
            name = self.names[control]
            if name in self.tainted or control not in shown:
                continue
            value = "" if self.empty(control) else self.read_field(control)
            if value is not None and not re.fullmatch(r"\d*", value):
                raise Failure(f"{name!r} holds {value!r} without a paste into it")

    def check_result(self):
        text = self.read_field("pEdit")
        if text == "":
            # A shown result is never empty: under load the copy can reach X
            # after the wait, so it is read once more before that counts.
            self.note("nothing came through the clipboard: read again")
            text = self.read_field("pEdit")
        if text is not None and not re.fullmatch(r"\.\d{4}", text):
            raise Failure(f"the result field shows {text!r}")

    def uncover_calculator(self):
        """Closes what lies over the calculator's fields, as a person would
        before reading them: a menu, a message box, the About window; then
        brings the calculator to the front."""
        if self.menus():
            self.note("close the open menu with Escape")
            driver.key("Escape")
            self.settle()
            if self.wait_for(lambda: not self.menus()) is False:
                raise Failure("an open menu does not close on Escape")
        box, _ = self.window_of_kind("message-box")
        if box is not None:
            self.answer_message_box(box)
        self.close_about()
        self.note("bring the calculator to the front")
        if not driver.activate(self.window):
            raise Failure("the calculator window does not come to the front")
        self.settle()
        time.sleep(0.1)  # Wine puts what the program drew on the screen a moment later
        for control in ["pEdit"] + DF_FIELDS:
            if not self.uncovered(control):
                raise Failure(f"the {self.names[control]} field is still covered in front")

    def quit(self):
        self.uncover_calculator()
        super().quit()

    def run(self):
        code = super().run()
        if code == 0:
            print(f"the longest the program took to take an action: {self.slowest[0]:.2f} s (action {self.slowest[1]})")
        return code


def tap_alt():
    """Alt alone, held a moment as a person does, takes the keyboard to the
    menu bar; a quicker tap does not reach the program under Wine."""
    driver.run("xdotool", "keydown", "alt")
    time.sleep(0.15)
    driver.run("xdotool", "keyup", "alt")


# ----- windows -------------------------------------------------------------
def shown_windows():
    """The program's shown top-level windows, asked of the X server itself
    (quicker than a search of every window): {id: ((x, y, width, height),
    managed)}. The window manager lists the windows it manages; an open menu
    is a child of the root window that it does not manage."""
    from Xlib import X, error
    connection = driver.x_connection()
    root = connection.screen().root
    clients = root.get_full_property(connection.intern_atom("_NET_CLIENT_LIST"), X.AnyPropertyType)
    managed = set(clients.value) if clients else set()
    found = {}
    for window in [connection.create_resource_object("window", wid) for wid in managed] + root.query_tree().children:
        try:
            attributes = window.get_attributes()
            if attributes.map_state != X.IsViewable or (window.id not in managed and not attributes.override_redirect):
                continue
            if not re.search(CLASS, (window.get_wm_class() or ("", ""))[0]):
                continue
        except error.XError:
            continue  # gone meanwhile
        wid = str(window.id)
        rect = driver.geometry(wid)
        if rect:
            found[wid] = (rect, window.id in managed)
    return found


# ----- pixels -------------------------------------------------------------
def ink(x, y, width, height, below=INK):
    """The ink of that part of the screen: rows of booleans."""
    from Xlib import X
    screen = driver.x_connection().screen()
    x, y = max(x, 0), max(y, 0)
    width, height = min(width, screen.width_in_pixels - x), min(height, screen.height_in_pixels - y)
    if width <= 0 or height <= 0:
        return []
    data = screen.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data
    # 32 bits per pixel, blue-green-red-unused: the depth-24 visual of Xvfb.
    return [[data[i] + data[i + 1] + data[i + 2] < below for i in range(row * width * 4, (row + 1) * width * 4, 4)]
            for row in range(height)]


def ink_columns(x, y, width, height, below=INK):
    """The columns (from x) of that part of the screen that hold ink."""
    rows = ink(x, y, width, height, below)
    return [column for column in range(len(rows[0]) if rows else 0) if any(row[column] for row in rows)]


def ink_rows(x, y, width, height, below=INK):
    """The rows (from y) of that part of the screen that hold ink."""
    return [number for number, row in enumerate(ink(x, y, width, height, below)) if any(row)]


def ink_runs(positions, gap):
    """Sorted positions grouped into runs split where more than gap lie between: [(first, last)]."""
    runs = []
    for position in positions:
        if runs and position - runs[-1][1] <= gap:
            runs[-1] = (runs[-1][0], position)
        else:
            runs.append((position, position))
    return runs


def frame_extents(wid):
    """The widths of the window manager's frame round the window: (left, right, top, bottom)."""
    from Xlib import X, error
    connection, x_win = driver.x_window(wid)
    try:
        prop = x_win.get_full_property(connection.intern_atom("_NET_FRAME_EXTENTS"), X.AnyPropertyType)
    except error.XError:
        return 0, 0, 0, 0
    return tuple(prop.value[:4]) if prop is not None else (0, 0, 0, 0)


def arguments():
    parser = argparse.ArgumentParser(prog="wine_monkey.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("exe", metavar="EXE", help="Sumora.exe")
    parser.add_argument("places", metavar="PLACES", help="the output of control_places.exe")
    parser.add_argument("seed", metavar="SEED", type=int, help="the whole number every action is drawn from")
    parser.add_argument("seconds", metavar="SECONDS", type=float, help="how long to act")
    parser.add_argument("work", metavar="WORK", help="a folder of the session's for the monkey's files and the "
                        "program's output")
    return parser.parse_args()


def main():
    args = arguments()
    try:
        wine_monkey = WineMonkey(args.exe, driver.Layout(args.places), args.seed, args.seconds, args.work)
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    return wine_monkey.run()


if __name__ == "__main__":
    sys.exit(main())
