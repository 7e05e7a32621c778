"""Random use of Sumora, checked as it goes: the monkey's actions and
invariants, one set for every platform it runs on. A platform starts the
program, finds its windows and controls and reads what they show:
monkey_x11.py the desktop program, over the accessibility bus;
monkey_wine.py Sumora.exe under Wine, which no bus reaches, from the screen
and through the clipboard. Both are driven through the X server alike.

Every action is drawn from SEED, so a seed replays the same run. Every 50
actions it checks that the program is alive and answers within 2 s, that a
shown result reads "." and four digits and that the shown
degrees-of-freedom fields hold only digits (unless something was pasted
into them since a test selection emptied them). Each window it opens on
purpose (About, Information, a message box, a menu) must open, and close
when it closes it; a test chosen must show its degrees-of-freedom fields,
and a calculation a result or a message box. At the end Ctrl+Q must end the
program with exit code 0. On the first failure it prints the seed, the
action number, the last 30 actions and what the program printed last, and
exits 1.

Every wait is for an event or a state, with a deadline: that the program
has taken the input so far (it answers a ping, _NET_WM_PING, only from the
loop that takes its input), that a window opens or closes, that the
selections offer what was put there."""
import argparse
import collections
import os
import random
import re
import subprocess
import time

import driver
from driver import Failure

CHECK_EVERY = 50
VERBOSE = bool(os.environ.get("SUMORA_MONKEY_VERBOSE"))

# The controls a click can act on, by id.
RADIOS = ["ZBtn", "TBtn", "FBtn", "XBtn"]
DF_FIELDS = ["df1Edit", "df2Edit"]
FIELDS = DF_FIELDS + ["zEdit", "pEdit"]
CONTROLS = RADIOS + FIELDS + ["CalcBtn", "ClearBtn", "Canvas2"]
# The degrees-of-freedom fields each test shows.
DEGREES = {"ZBtn": [], "TBtn": ["df1Edit"], "FBtn": ["df1Edit", "df2Edit"], "XBtn": ["df1Edit"]}
KEYS = (list("0123456789") + list("abcxyz") + ["minus", "period", "slash", "e", "space", "Return", "Escape",
        "Tab", "BackSpace", "Delete", "Left", "Right", "Up", "Down", "Home", "End"])
MODIFIERS = ["", "", "", "shift+", "ctrl+", "alt+", "super+"]
EDIT_ENTRIES = ["Undo", "Cut", "Copy", "Paste", "Clear", "About Sumora"]  # the Edit menu's entries, top down

# Deadlines: how long the program may take before it counts as failed.
HANG_SECONDS = 5      # to take an action's input
ANSWER_SECONDS = 2    # to answer a check
WINDOW_SECONDS = 3    # to open or close a window or menu, or show a test's fields
BOX_SECONDS = 0.3     # to show a message box once it has taken input that may ask for one (else none comes)
CRASH_SECONDS = 20    # to end once it has crashed, while Wine's debugger or a sanitizer reports


class Platform:
    """What differs where the program runs. A platform is given its monkey
    (self.monkey) before start."""
    TEXT_KIND = "text/plain"      # the type the clipboard's texts are offered as
    RESTORING_KEYS = set()        # the keys that bring earlier text back into a field (undo, redo)
    PRIMARY_SELECTION = True      # whether a middle click pastes the primary selection

    def start(self, output):
        """Starts the program, its output to that file: (process, its calculator window)."""
        raise NotImplementedError

    def windows(self):
        """The program's shown top-level windows: {id: ((x, y, width, height), managed)}."""
        raise NotImplementedError

    def clipboards(self, picture, fifo):
        """More hostile clipboards: {name: (type, text)}."""
        return {}

    def crashing(self):
        """Whether the program, silent, is on its way to end in a crash."""
        return False

    def check_reports(self):
        """Fails if the program reported a fault of its own."""

    def ending_report(self):
        """Lines for the report of an end that nothing explains."""
        return []

    def menu_titles(self):
        """Where the menu bar's titles lie: {title: (x, y)} on the screen."""
        raise NotImplementedError

    def menu_entry(self, entry, rect):
        """Where the entry of the Edit menu open at rect lies: (x, y), or None."""
        raise NotImplementedError

    def place(self, control):
        """Where the control lies to be clicked: (x, y, width, height), or None."""
        raise NotImplementedError

    def shown(self, control):
        """Whether the field is shown."""
        raise NotImplementedError

    def empty(self, control):
        """Whether the field surely holds no text."""
        raise NotImplementedError

    def text(self, control):
        """The field's text; None if it could not be read."""
        raise NotImplementedError

    def focused_fields(self):
        """The degrees-of-freedom fields that may hold the keyboard's focus."""
        raise NotImplementedError

    def box_text(self, box):
        """The message box's message."""
        raise NotImplementedError

    def box_button(self, box):
        """Where the message box's button lies: (x, y)."""
        raise NotImplementedError


class Monkey:
    def __init__(self, platform, layout, seed, seconds, work):
        self.platform, self.layout = platform, layout
        self.names = {control: layout.name_of(control) for control in CONTROLS}
        self.rng = random.Random(seed)
        self.seed, self.seconds, self.work = seed, seconds, work
        self.history = collections.deque(maxlen=30)
        self.count = 0
        self.tainted = set()          # df fields pasted into since a selection emptied them
        self.focus = None             # the control an action's Ctrl+V surely goes to, if known
        self.slowest = (0, 0)         # the longest the program took to take an action, and after which
        self.clipboard_owners = []
        self.files = self.make_files()
        # What the program prints (Qt's, Wine's warnings) is kept for a failure's report.
        self.output = os.path.join(work, "program-output")
        self.process = self.window = None
        platform.monkey = self
        with open(self.output, "w") as output:
            self.process, self.window = platform.start(output)
        driver.activate(self.window)
        self.settle()
        self.menu_titles = platform.menu_titles()

    def make_files(self):
        fifo = os.path.join(self.work, "fifo")
        os.mkfifo(fifo)
        picture = os.path.realpath(os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..",
                                                "resources", "Curve.png"))
        text = self.platform.TEXT_KIND
        contents = {
            "plain": (text, "2.5"),
            # Long, in lines: one unbroken 200,000-character word takes Qt's
            # text layout seconds per edit in any QTextEdit, which is not
            # what this looks for.
            "long": (text, ("1234567890 " * 7 + "\n") * 2500),
            "unicode digits and marks": (text, "\u200f\u0661\u0662\u200e\uff13.\u0664\u202e5\u202c"),
            "empty text": (text, ""),
            "html naming a file": ("text/html", f'<b>bold</b><img src="file://{picture}">text'),
            "html naming a fifo": ("text/html", f'<p>x<img src="{fifo}">y</p>'),
            **self.platform.clipboards(picture, fifo),
        }
        files = {}
        for name, (kind, text) in contents.items():
            files[name] = (kind, self.write(name.replace(" ", "_"), text))
        files["no text at all"] = ("image/png", picture)
        return files

    def write(self, name, text):
        path = os.path.join(self.work, name)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
        return path

    # ----- the windows -------------------------------------------------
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
        self.slowest = max(self.slowest, (time.monotonic() - started, self.count))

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

    def point_in(self, control):
        """A point drawn inside the control where the platform places it, or
        None where it is not there to click."""
        rect = self.platform.place(control)
        if rect is None:
            return None
        x, y, width, height = rect
        return x + self.rng.randint(2, width - 2), y + self.rng.randint(2, height - 2)

    # ----- the log -----------------------------------------------------
    def log(self, text):
        self.count += 1
        self.history.append(f"{self.count}: {text}")
        if VERBOSE:
            print(self.history[-1], flush=True)

    def note(self, text):
        """A step of a check or of reading, told under the last action: the
        report keeps the last 30 actions."""
        if self.history:
            self.history[-1] += f"\n       {text}"
        else:
            self.history.append(f"0: {text}")
        if VERBOSE:
            print(f"       {text}", flush=True)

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
        box = self.wait_for(lambda: self.window_of_kind("message-box")[0], BOX_SECONDS if may_ask else 0)
        if box is not None:
            self.answer_message_box(box)

    def close_other_menus(self):
        """The File menu and the window's system menu (Alt+Space under Wine)
        each have an entry that ends the program, which a random key or click
        would choose now and then: they are closed before anything else is
        done. The Edit menu stays open to what comes."""
        for _ in range(3):
            if not [wid for wid, rect in self.menus() if not self.is_edit_menu(rect)]:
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
        must then close. Now and then its message is read and logged first."""
        if self.rng.random() < 0.3:
            text = self.platform.box_text(box)
            self.log(f"read the message box: {text!r}")
            if not text.strip():
                raise Failure("the message box shows no text")
        how = self.rng.choice(["Return", "Escape", "click"])
        self.log(f"answer the message box with {how}")
        if how == "click":
            driver.click_at(*self.platform.box_button(box))
        else:
            driver.activate(box)
            driver.key(how)
        self.settle()
        if self.wait_for(lambda: box not in self.platform.windows()) is False:
            raise Failure(f"the message box did not close on {how}")

    def do_control(self):
        control = self.rng.choice(CONTROLS)
        point = self.point_in(control)
        self.log(f"click {self.names[control]}")
        return point is not None and self.click_control_at(control, point)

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
        if self.wait_for(lambda: self.window_of_kind("message-box")[0], BOX_SECONDS) or not result_seen:
            return
        if not self.wait_for(lambda: self.platform.shown("pEdit")):
            raise Failure(f"{how} showed neither a result nor a message box")
        self.check_result()

    def do_anywhere(self):
        wx, wy, ww, wh = driver.geometry(self.window) or (0, 0, 1, 1)
        x, y = self.rng.randrange(ww), self.rng.randrange(wh)
        self.log(f"click the window at {x},{y}")
        driver.click_at(wx + x, wy + y)
        return True  # Calculate may lie there

    def do_key(self):
        key = self.rng.choice(MODIFIERS) + self.rng.choice(KEYS)
        self.log(f"key {key}")
        driver.key(key)
        if key in self.platform.RESTORING_KEYS:
            self.taint_focused_field()
        return key.endswith(("Return", "space"))

    def do_type(self):
        """Types a few characters, mostly what a number is written with."""
        text = "".join(self.rng.choice("0123456789" * 3 + ".-/e ax") for _ in range(self.rng.randint(1, 6)))
        self.log(f"type {text!r}")
        driver.type_text(text, delay=20)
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
        # Its circle, at the left, as a person clicks it: the part of the
        # button past its caption takes no click.
        x, y, _, height = self.placed(test)
        self.log(f"calculate: choose {self.names[test]}")
        self.click_control_at(test, (x + height // 2, y + height // 2))
        self.settle()
        degrees = DEGREES[test]
        if not self.wait_for(lambda: [control for control in DF_FIELDS if self.platform.shown(control)] == degrees):
            raise Failure(f"{self.names[test]} chosen does not show its degrees-of-freedom fields alone")
        self.forget_emptied_fields()
        for control in degrees:
            text = self.rng.choice([str(self.rng.randint(1, 30)), str(self.rng.randint(1, 9999)), "0", "10000"])
            self.type_into(control, self.with_slip(text))
            # Typed into a field its selection emptied: digits only, now.
            if control not in self.tainted:
                value = self.platform.text(control)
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
        x, y, width, height = self.placed(control)
        point = (x + self.rng.randint(2, width - 2), y + self.rng.randint(2, height - 2))
        self.log(f"{what} {self.names[control]}")
        self.click_control_at(control, point)

    def placed(self, control):
        """Where a control in front lies: it must be there."""
        rect = self.platform.place(control)
        if rect is None:
            raise Failure(f"{self.names[control]} is not there to click in front")
        return rect

    def type_into(self, control, text):
        x, y, width, height = self.placed(control)
        self.log(f"calculate: type {text!r} into {self.names[control]}")
        driver.click_at(x + width // 2, y + height // 2)
        driver.type_text(text, delay=20)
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
            # (Alt+Space under Wine) does not reach the bar, whose Alt went to
            # that menu: a person presses it again.
            lands = driver.activate(self.window) and self.covering((x, y)) is None
            for attempt in ("", " again"):
                self.log(f"open the {title} menu by Escape, Alt, Down{attempt}")
                for step in (lambda: driver.key("Escape"), self.tap_alt, lambda: driver.key("Down")):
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
            self.close_menu()
            return False
        return self.choose(entry, rect)

    def glide_into_menu(self, point, rect, steps=8):
        """Moves the pointer into the open menu at its top edge and down to
        the point, a step at a time, as a hand brings a mouse to an entry.
        A menu of Qt 6.8 takes a click as a choice only once the pointer has
        moved in it (more than six moves, or farther than the drag distance
        from where the pointer was when it opened), so that a menu opened
        under the pointer chooses nothing by itself: a jump straight onto an
        entry of a menu opened from the keyboard closes the menu instead.
        Each step is taken by the program before the next, since Windows
        hands moves that queued up to a program as one."""
        x, y = point
        top = rect[1] + 2
        for step in range(steps + 1):
            driver.move_pointer(x, top + (y - top) * step // steps)
            self.settle()

    def tap_alt(self):
        """Alt alone, as a person taps it: released once the program has
        taken the press (Wine misses a quicker tap)."""
        driver.key_down("alt")
        self.settle()
        driver.key_up("alt")

    def close_menu(self):
        self.log("close the menu with Escape")
        driver.key("Escape")
        self.settle()
        if self.wait_for(lambda: not self.menus()) is False:
            raise Failure("an open menu does not close on Escape")

    def choose(self, entry, rect):
        """Chooses the Edit menu's entry by a click on it, or About by Up,
        Return: Up wraps round to the last entry; About is always enabled."""
        if entry == "About Sumora" and self.rng.random() < 0.5:
            self.log("choose Edit > About Sumora by Up, Return")
            driver.key("Up", "Return")
        else:
            point = self.platform.menu_entry(entry, rect)
            if point is None:
                self.close_menu()
                return False
            self.log(f"click Edit > {entry}")
            self.glide_into_menu(point, rect)
            driver.click_at(*point)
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

    def do_clipboard(self):
        # Nobody owning the clipboard is what a fresh session has, and what is
        # left when the program that copied quits: drawn as often as the rest.
        self.set_clipboard(self.rng.choice(["nobody"] * len(self.files) + list(self.files)))
        return False

    def set_clipboard(self, state):
        self.log(f"clipboard: {state}")
        self.drop_clipboard()
        if state != "nobody":
            self.clipboard_owners = driver.offer_clipboard(*self.files[state])

    def drop_clipboard(self):
        for owner in self.clipboard_owners:
            owner.kill()
            owner.wait()
        self.clipboard_owners = []

    def do_paste(self):
        """A paste into Information, if it is open, or a field, by Ctrl+V or,
        where a middle click pastes, by that."""
        information, rect = self.window_of_kind("information")
        into_information = information and self.rng.random() < 0.5
        by_middle_click = self.platform.PRIMARY_SELECTION and self.rng.random() < 0.4
        how = "middle click" if by_middle_click else "Ctrl+V"
        if into_information:
            x, y, w, h = rect
            point = (x + self.rng.randint(20, w - 40), y + self.rng.randint(20, h - 20))
            self.paste_into_information(information, point, by_middle_click)
            return False
        control = self.rng.choice(FIELDS)
        point = self.point_in(control)
        self.log(f"paste into {self.names[control]} by {how}")
        if point is None:
            # Not there to click: the paste goes wherever the focus already was.
            if not by_middle_click:
                self.paste_by_ctrl_v()
            return False
        # Clicked where it is shown and nothing lies over it, the field takes
        # the focus; otherwise the paste goes wherever the focus was.
        if self.covering(point) is None and self.platform.shown(control):
            self.focus = control
        driver.click_at(*point, button=2 if by_middle_click else 1)
        if not by_middle_click:
            self.paste_by_ctrl_v()
        elif control in DF_FIELDS:
            self.tainted.add(control)
        return False

    def paste_into_information(self, information, point, by_middle_click):
        """The calculator may lie over the Information window since a click
        raised it, and a click meant for Information would land on a field
        there: Information is raised first, and a Ctrl+V is counted where the
        focus really is."""
        how = "middle click" if by_middle_click else "Ctrl+V"
        self.log(f"paste into Information at {point[0]},{point[1]} by {how}")
        if not driver.activate(information):
            self.log("Information could not be raised: no paste")
            return
        self.focus = "Information" if not self.menus() else None
        driver.click_at(*point, button=2 if by_middle_click else 1)
        if not by_middle_click:
            self.paste_by_ctrl_v()

    def paste_by_ctrl_v(self):
        driver.key("ctrl+v")
        self.taint_focused_field()

    def do_close_information(self):
        information, _ = self.window_of_kind("information")
        if information is None:
            return False
        self.log("close the Information window as its close button does")
        driver.close_window(information)
        if self.window_of_kind("message-box")[0] is None:
            self.settle()
            if self.wait_for(lambda: information not in self.platform.windows()) is False:
                raise Failure("the Information window did not close as its close button asked")
        return False

    # ----- the bookkeeping of pastes ---------------------------------------
    def taint_focused_field(self):
        """A paste or an undo taints the field that holds the focus, or each
        that may."""
        self.tainted.update(self.platform.focused_fields())

    def forget_emptied_fields(self):
        """A test selection empties the fields and their undo history."""
        for control in DF_FIELDS:
            if control in self.tainted and self.platform.empty(control):
                self.tainted.discard(control)

    # ----- checks ------------------------------------------------------
    def check(self):
        self.platform.check_reports()
        if self.process.poll() is not None:
            raise Failure(f"the program ended with exit code {self.process.returncode}", ending=True)
        if self.window not in self.platform.windows():
            raise Failure("the calculator window is no longer mapped")
        if not driver.answers(self.window, ANSWER_SECONDS):
            raise Failure(f"the program does not answer within {ANSWER_SECONDS} s")
        self.uncover_calculator()
        shown = [control for control in ["pEdit"] + DF_FIELDS if self.platform.shown(control)]
        self.note("check: shown: " + ", ".join(
            self.names[control] + (" (pasted into)" if control in self.tainted
                                   else " (empty)" if self.platform.empty(control) else "") for control in shown))
        if "pEdit" in shown:
            self.check_result()
        for control in DF_FIELDS:
            if control in self.tainted or control not in shown:
                continue
            value = "" if self.platform.empty(control) else self.platform.text(control)
            if value is not None and not re.fullmatch(r"\d*", value):
                raise Failure(f"{self.names[control]!r} holds {value!r} without a paste into it")

    def check_result(self):
        text = self.platform.text("pEdit")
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
        for control in ["pEdit"] + DF_FIELDS:
            if not self.uncovered(control):
                raise Failure(f"the {self.names[control]} field is still covered in front")

    def quit(self):
        self.uncover_calculator()
        self.log("Ctrl+Q")
        driver.key("ctrl+q")
        try:
            code = self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("Ctrl+Q did not end the program")
        self.platform.check_reports()
        if code != 0:
            raise Failure(f"Ctrl+Q ended the program with exit code {code}", ending=True)

    def act_on_a_live_program(self):
        """One action; a program that ends under it is a failure to report
        with its seed, not a tool's traceback."""
        try:
            self.act()
        except Failure:
            raise
        except Exception as error:
            if self.process.poll() is None:
                raise
            raise Failure(f"the program ended with exit code {self.process.returncode} during the action "
                          f"({type(error).__name__}: {error})", ending=True) from error

    def run(self):
        deadline = time.monotonic() + self.seconds
        try:
            while time.monotonic() < deadline:
                before = self.count
                self.act_on_a_live_program()
                if self.count // CHECK_EVERY != before // CHECK_EVERY:
                    self.check()
            self.check()
            self.quit()
        except Failure as failure:
            self.report(failure)
            return 1
        finally:
            self.stop()
        print(f"monkey: seed {self.seed}, {self.count} actions in {self.seconds} s: passed")
        print(f"the longest the program took to take an action: {self.slowest[0]:.2f} s (action {self.slowest[1]})")
        return 0

    def stop(self):
        self.drop_clipboard()
        if self.process.poll() is None:
            self.process.kill()

    def report(self, failure):
        print(f"FAIL: {failure}")
        print(f"seed {self.seed}, action {self.count}; the last {len(self.history)} actions:")
        for line in self.history:
            print("  " + line)
        with open(self.output, errors="replace") as output:
            printed = output.read().splitlines()[-20:]
        if printed:
            print("the program's last output:")
            for line in printed:
                print("  " + line)
        if failure.ending:
            # An end nothing explains: what the X server looked like then
            # (a lost connection ends a Qt program with 1; so may a
            # clipboard left to a manager), and what the platform adds.
            print("the X server then:")
            for line in driver.x_state() + self.platform.ending_report():
                print("  " + line)


def arguments(prog, description, bookkeeping=False):
    """BINARY PLACES SEED SECONDS WORK; with bookkeeping, SEED may be
    bookkeeping, without SECONDS."""
    def seed(text):
        if bookkeeping and text == "bookkeeping":
            return text
        try:
            return int(text)
        except ValueError:
            raise argparse.ArgumentTypeError(f"{text!r} is neither a whole number nor bookkeeping" if bookkeeping
                                             else f"{text!r} is not a whole number")
    usage = "%(prog)s BINARY PLACES SEED SECONDS WORK" + (
        "\n       %(prog)s BINARY PLACES bookkeeping WORK" if bookkeeping else "")
    parser = argparse.ArgumentParser(prog=prog, description=description, usage=usage,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary", metavar="BINARY", help="the program to run")
    parser.add_argument("places", metavar="PLACES", help="the program's windows and controls: the output of "
                        "control_places")
    parser.add_argument("seed", metavar="SEED", type=seed, help="the whole number every action is drawn from" + (
        "; or bookkeeping, for the scripted run" if bookkeeping else ""))
    parser.add_argument("seconds", metavar="SECONDS", type=float, nargs="?", help="how long to act, after a seed")
    parser.add_argument("work", metavar="WORK", help="a folder of the session's for the monkey's files, the "
                        "program's output and its reports")
    args = parser.parse_args()
    if args.seed == "bookkeeping" and args.seconds is not None:
        parser.error("bookkeeping takes no SECONDS")
    if args.seed != "bookkeeping" and args.seconds is None:
        parser.error("a SEED wants SECONDS: how long to act")
    return args


def started(platform, args, seed=None):
    """The monkey on its program; exits 1 with a FAIL line if it does not start."""
    try:
        return Monkey(platform, driver.Layout(args.places), args.seed if seed is None else seed, args.seconds or 0,
                      args.work)
    except Failure as failure:
        print(f"FAIL: {failure}")
        raise SystemExit(1)
