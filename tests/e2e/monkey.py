#!/usr/bin/python3
"""Random use of Sumora, checked as it goes; or, given bookkeeping for a
seed, a scripted run that checks the monkey's own count of pastes.

Runs inside monkey.sh's X server, window manager and D-Bus session. Every
action is drawn from SEED, so a seed replays the same run. Every 50 actions
it checks that the program is alive and answers, that a shown result reads
"." and four digits, that the degrees-of-freedom fields hold only digits
(unless something was pasted into them since a test selection emptied
them) and that no sanitizer report has been written. At the end Ctrl+Q
must end the program with exit code 0. On the first failure it prints the
seed, the action number and the last 30 actions, and exits 1."""
import argparse
import collections
import glob
import os
import random
import re
import subprocess
import sys
import time

import driver
from driver import Failure

CHECK_EVERY = 50
VERBOSE = bool(os.environ.get("SUMORA_MONKEY_VERBOSE"))

# The controls a click can act on, by id; they are found by the names the
# program gives them, and where each lies comes from the accessibility bus at
# the moment of the click.
RADIOS = ["ZBtn", "TBtn", "FBtn", "XBtn"]
DF_FIELDS = ["df1Edit", "df2Edit"]
FIELDS = DF_FIELDS + ["zEdit", "pEdit"]
CONTROLS = RADIOS + FIELDS + ["CalcBtn", "ClearBtn", "Canvas2"]
KEYS = (list("0123456789") + list("abcxyz") + ["minus", "period", "slash", "e", "space", "Return", "Escape",
        "Tab", "BackSpace", "Delete", "Left", "Right", "Up", "Down", "Home", "End"])
MODIFIERS = ["", "", "", "shift+", "ctrl+", "alt+", "super+"]
EDIT_ENTRIES = ["Undo", "Cut", "Copy", "Paste", "Clear", "About Sumora"]


class Monkey:
    # The type the clipboard's texts are offered as.
    TEXT_KIND = "text/plain"

    def __init__(self, binary, layout, seed, seconds, work):
        self.layout = layout
        self.names = {control: layout.name_of(control) for control in CONTROLS}
        # A control is found by any name it takes: the first field is named
        # after the numerator while F is chosen.
        self.aliases = {layout.name_of(control): layout.names_of(control) for control in CONTROLS}
        self.df_names = [self.names[control] for control in DF_FIELDS]
        self.rng = random.Random(seed)
        self.seed, self.seconds, self.work = seed, seconds, work
        self.history = collections.deque(maxlen=30)
        self.count = 0
        self.tainted = set()          # df fields pasted into since a selection emptied them
        self.clipboard_owners = []
        self.files = self.make_files()
        # What the program prints (Qt's warnings, say) is kept for a failure's report.
        self.output = os.path.join(work, "program-output")
        self.start(binary)

    def start(self, binary):
        """Starts the program and waits for its calculator window."""
        env = dict(os.environ)
        report = os.path.join(self.work, "sanitizer")
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            env[name] = ":".join(filter(None, [env.get(name, ""), f"log_path={report}"]))
        with open(self.output, "w") as output:
            self.process = subprocess.Popen([binary], env=env, stdout=output, stderr=subprocess.STDOUT)
        driver.bus_timeouts(2000, 15000)
        self.window = self.wait_for_calculator()

    def make_files(self):
        fifo = os.path.join(self.work, "fifo")
        os.mkfifo(fifo)
        picture = os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..", "resources", "Curve.png")
        picture = os.path.realpath(picture)
        text = self.TEXT_KIND
        contents = {
            "plain": (text, "2.5"),
            # Long, in lines: one unbroken 200,000-character word takes Qt's
            # text layout seconds per edit in any QTextEdit, which is not
            # what this looks for.
            "long": (text, ("1234567890 " * 7 + "\n") * 2500),
            "unicode digits and marks": (text, "\u200f\u0661\u0662\u200e\uff13.\u0664\u202e5\u202c"),
            "html naming a file": ("text/html", f'<b>bold</b><img src="file://{picture}">text'),
            "html naming a fifo": ("text/html", f'<p>x<img src="{fifo}">y</p>'),
        }
        files = {}
        for name, (kind, text) in contents.items():
            path = os.path.join(self.work, name.replace(" ", "_"))
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
            files[name] = (kind, path)
        files["no text at all"] = ("image/png", picture)
        return files

    # ----- the windows -------------------------------------------------
    def windows(self):
        return driver.windows(self.layout, pid=self.process.pid)

    def wait_for_calculator(self):
        return driver.wait_window(self.layout, "calculator", pid=self.process.pid, timeout=20,
                                  while_running=self.process.pid)

    def window_of_kind(self, kind):
        """The shown window of that kind and where it lies, or (None, None)."""
        return next(((wid, rect) for wid, found, rect in self.windows() if found == kind), (None, None))

    # ----- actions -----------------------------------------------------
    def log(self, text):
        self.count += 1
        self.history.append(f"{self.count}: {text}")
        if VERBOSE:
            print(self.history[-1], flush=True)

    def click_control(self, name, button=1):
        """Clicks somewhere inside the named control; a hidden one is not there
        to click, and the click goes to the window where it lay."""
        control = self.lookup(name)
        if control is None:
            return
        x, y, w, h = driver.extents(control)
        if w < 5 or h < 5:
            return
        driver.click_at(x + self.rng.randint(2, w - 2), y + self.rng.randint(2, h - 2), button)

    def act(self):
        choice = self.rng.choices(
            ["control", "menu", "anywhere", "key", "clipboard", "paste", "close information"],
            weights=[34, 5, 5, 33, 8, 12, 3])[0]
        getattr(self, "do_" + choice.replace(" ", "_"))()
        time.sleep(0.01)
        box, _ = self.window_of_kind("message-box")
        if box is not None:
            key = self.rng.choice(["Return", "Escape"])
            self.log(f"answer the message box with {key}")
            driver.activate(box)
            driver.key(key)

    def do_control(self):
        control = self.rng.choice(CONTROLS)
        self.log(f"click {self.names[control]}")
        self.click_control(self.names[control])
        if control in RADIOS:
            self.forget_emptied_fields()

    def do_menu(self):
        title = self.rng.choice(["File", "Edit"])
        self.log(f"open the {title} menu")
        item = driver.lookup(title, "menu") or driver.lookup(title, "menu item")
        if item is None:
            return
        x, y, w, h = driver.extents(item)
        driver.click_at(x + w // 2, y + h // 2)
        time.sleep(0.1)
        entry = self.rng.choice(EDIT_ENTRIES) if title == "Edit" and self.rng.random() < 0.7 else None
        target = driver.lookup(entry, "menu item") if entry else None
        if target is not None and driver.showing(target):
            x, y, w, h = driver.extents(target)
            self.log(f"click Edit > {entry}")
            driver.click_at(x + w // 2, y + h // 2)
            if entry in ("Paste", "Undo"):
                self.taint_focused_field()
        else:
            self.log("close the menu with Escape")
            driver.key("Escape")

    def do_anywhere(self):
        wx, wy, ww, wh = driver.geometry(self.window) or (0, 0, 1, 1)
        x, y = self.rng.randrange(ww), self.rng.randrange(wh)
        self.log(f"click the window at {x},{y}")
        driver.click_at(wx + x, wy + y)

    def do_key(self):
        key = self.rng.choice(MODIFIERS) + self.rng.choice(KEYS)
        self.log(f"key {key}")
        driver.key(key)
        if key in ("ctrl+z", "ctrl+shift+z"):
            self.taint_focused_field()

    def do_clipboard(self):
        # Nobody owning the clipboard is what a fresh session has, and what is
        # left when the program that copied quits: drawn as often as the rest.
        self.set_clipboard(self.rng.choice(["nobody"] * len(self.files) + list(self.files)))

    def set_clipboard(self, state):
        self.log(f"clipboard: {state}")
        for owner in self.clipboard_owners:
            owner.kill()
            owner.wait()
        self.clipboard_owners = []
        if state == "nobody":
            return
        self.clipboard_owners = driver.offer_clipboard(*self.files[state])

    def do_paste(self):
        information, rect = self.window_of_kind("information")
        target = "Information" if information and self.rng.random() < 0.5 else self.names[self.rng.choice(FIELDS)]
        by_middle_click = self.rng.random() < 0.4
        if target == "Information":
            x, y, w, h = rect
            point = (x + self.rng.randint(20, w - 40), y + self.rng.randint(20, h - 20))
            self.paste_into_information(information, point, by_middle_click)
            return
        self.log(f"paste into {target} by {'middle click' if by_middle_click else 'Ctrl+V'}")
        if by_middle_click:
            self.click_control(target, button=2)
            if target in self.df_names:
                self.tainted.add(target)
        else:
            # A hidden target is not clicked: the paste then goes wherever the
            # focus already was.
            self.click_control(target)
            self.paste_by_ctrl_v()

    def paste_into_information(self, information, point, by_middle_click):
        """The calculator may lie over the Information window since a click
        raised it, and a click meant for Information would land on a field
        there: Information is raised first, and a Ctrl+V is counted where the
        focus really is."""
        self.log(f"paste into Information at {point[0]},{point[1]} by {'middle click' if by_middle_click else 'Ctrl+V'}")
        if not driver.activate(information):
            self.log("Information could not be raised: no paste")
            return
        driver.click_at(*point, button=2 if by_middle_click else 1)
        if not by_middle_click:
            self.paste_by_ctrl_v()

    def paste_by_ctrl_v(self):
        driver.key("ctrl+v")
        self.taint_focused_field()

    def do_close_information(self):
        information, rect = self.window_of_kind("information")
        if information is None:
            return
        self.log("close the Information window as its close button does")
        driver.close_window(information)

    # ----- what the accessibility bus says ------------------------------
    def lookup(self, name, role_name=None):
        """The control of that name, by any name it takes, or None."""
        for alias in self.aliases.get(name, [name]):
            found = driver.lookup(alias, role_name)
            if found is not None:
                return found
        return None

    def field(self, name):
        field = self.lookup(name, "text")
        if field is None:
            raise Failure(f"no field {name!r} on the accessibility bus")
        return field

    def field_text(self, name):
        return driver.text_of(self.field(name))

    def taint_focused_field(self):
        for name in self.df_names:
            try:
                if driver.focused(self.field(name)):
                    self.tainted.add(name)
            except Exception:
                self.tainted.add(name)

    def forget_emptied_fields(self):
        """A test selection empties the fields and their undo history."""
        time.sleep(0.05)
        for name in list(self.tainted):
            try:
                if self.field_text(name) == "":
                    self.tainted.discard(name)
            except Exception:
                pass

    # ----- checks ------------------------------------------------------
    def check(self):
        self.check_sanitizer()
        if self.process.poll() is not None:
            raise Failure(f"the program ended with exit code {self.process.returncode}", ending=True)
        if self.window not in driver.shown_windows(pid=self.process.pid):
            raise Failure("the calculator window is no longer mapped")
        # The accessibility tree can be in flux for a moment (a message box
        # or window just went away): the program must answer within 2 s.
        deadline = time.monotonic() + 2
        while True:
            try:
                result = self.field(self.names["pEdit"])
                text, shown = driver.text_of(result), driver.showing(result)
                dfs = {name: self.field_text(name) for name in self.df_names}
                break
            except Exception as error:
                if time.monotonic() > deadline:
                    raise Failure(f"the program does not answer over AT-SPI within 2 s ({error})")
                time.sleep(0.1)
        if shown and not re.fullmatch(r"\.\d{4}", text):
            raise Failure(f"the result field shows {text!r}")
        for name, value in dfs.items():
            if name not in self.tainted and not re.fullmatch(r"\d*", value):
                raise Failure(f"{name!r} holds {value!r} without a paste into it")

    def check_sanitizer(self):
        reports = glob.glob(os.path.join(self.work, "sanitizer*"))
        if reports:
            with open(reports[0], errors="replace") as report:
                raise Failure("a sanitizer report was written:\n" + report.read()[:3000])

    def quit(self):
        self.log("Ctrl+Q")
        driver.key("ctrl+q")
        try:
            code = self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("Ctrl+Q did not end the program")
        self.check_sanitizer()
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
            for owner in self.clipboard_owners:
                owner.kill()
            if self.process.poll() is None:
                self.process.kill()
        print(f"monkey: seed {self.seed}, {self.count} actions in {self.seconds} s: passed")
        return 0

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
            # clipboard left to a manager), and every sanitizer log there is.
            print("the X server then:")
            for line in driver.x_state():
                print("  " + line)
            for path in glob.glob(os.path.join(self.work, "sanitizer*")):
                print(f"{path}:")
                with open(path, errors="replace") as log:
                    print(log.read()[:3000])


def check_bookkeeping(monkey):
    """The steps of a run that once failed on a sound program: the calculator,
    raised by a click, lies over the Information window where a paste into
    Information clicks, right on the denominator field. Each paste must land
    in Information, or be counted where it did land."""
    denominator = monkey.names["df2Edit"]
    monkey.log("click F")
    driver.click(monkey.names["FBtn"])
    field = driver.find(denominator, "text")
    driver.wait_until(lambda: driver.showing(field), "the denominator field shows")
    monkey.set_clipboard("plain")
    monkey.log("click Information")
    driver.click(monkey.names["Canvas2"])
    information = driver.wait_until(lambda: monkey.window_of_kind("information")[0], "Information opens")
    x, y, w, h = driver.place(denominator)
    point = (x + w // 2, y + h // 2)
    driver.move_window(information, point[0] - 100, point[1] - 100)
    ix, iy, iw, ih = driver.geometry(information)
    if not (ix < point[0] < ix + iw and iy < point[1] < iy + ih):
        raise Failure("the Information window could not be moved over the denominator field")
    for by_middle_click in (False, True):
        # The bell curve, top left, lies outside Information.
        monkey.log("click the calculator's bell curve, which raises the calculator")
        driver.click("Canvas3", layout=monkey.layout, wid=monkey.window)
        monkey.paste_into_information(information, point, by_middle_click)
        time.sleep(0.2)
        monkey.check()
    monkey.quit()
    print("monkey: the pastes into Information were counted where they landed")


def seed_or_bookkeeping(text):
    if text == "bookkeeping":
        return text
    try:
        return int(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"{text!r} is neither a whole number nor bookkeeping")


def arguments():
    parser = argparse.ArgumentParser(
        prog="monkey.py", description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter,
        usage="%(prog)s BINARY PLACES SEED SECONDS WORK\n       %(prog)s BINARY PLACES bookkeeping WORK")
    parser.add_argument("binary", metavar="BINARY", help="the program to run")
    parser.add_argument("places", metavar="PLACES", help="the program's windows and controls: the output of "
                        "control_places")
    parser.add_argument("seed", metavar="SEED", type=seed_or_bookkeeping, help="the whole number every action is "
                        "drawn from; or bookkeeping, for the scripted run")
    parser.add_argument("seconds", metavar="SECONDS", type=float, nargs="?", help="how long to act, after a seed")
    parser.add_argument("work", metavar="WORK", help="a folder of the session's for the monkey's files, the "
                        "program's output and sanitizer reports")
    args = parser.parse_args()
    if args.seed == "bookkeeping" and args.seconds is not None:
        parser.error("bookkeeping takes no SECONDS")
    if args.seed != "bookkeeping" and args.seconds is None:
        parser.error("a SEED wants SECONDS: how long to act")
    return args


def main():
    args = arguments()  # exits 2 on a wrong command line
    bookkeeping = args.seed == "bookkeeping"
    try:
        monkey = Monkey(args.binary, driver.Layout(args.places), 0 if bookkeeping else args.seed, args.seconds or 0,
                        args.work)
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    if not bookkeeping:
        return monkey.run()
    try:
        check_bookkeeping(monkey)
        return 0
    except Failure as failure:
        monkey.report(failure)
        return 1
    finally:
        if monkey.process.poll() is None:
            monkey.process.kill()


if __name__ == "__main__":
    sys.exit(main())
