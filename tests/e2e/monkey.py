"""Random use of Sumora, checked as it goes: the monkey, one for every
platform it runs on. A platform starts the program, finds its windows and
controls and reads what they show: monkey_x11.py the desktop program, over
the accessibility bus; monkey_wine.py Sumora.exe under Wine, which no bus
reaches, from the screen and through the clipboard. Both are driven through
the X server alike.

Every action is drawn from SEED, so a seed replays the same run. On the
first failure it prints the seed, the action number, the last 30 actions
and what the program printed last, and exits 1. One module per concern:
  monkey_platform.py    what it knows of the program, and asks of a platform
  monkey_program.py     the program's process and windows, and the waits for them
  monkey_actions.py     what it does, drawn from the seed
  monkey_menus.py       the menus and the windows they open, and uncovering the calculator
  monkey_clipboard.py   the clipboards it offers, hostile ones among them
  monkey_invariants.py  what must hold, and the bookkeeping of pastes that needs
  monkey_report.py      its log of actions, the summary of a pass, the report of a failure
This module puts them together: it starts the program, acts until the time
is up with a check every 50 actions, and ends with Ctrl+Q."""
import argparse
import os
import random
import subprocess
import time

import driver
from driver import Failure
from monkey_actions import Actions
from monkey_clipboard import Clipboard
from monkey_invariants import Invariants, Pastes
from monkey_menus import Menus
from monkey_program import Program
from monkey_report import Report

CHECK_EVERY = 50


class Monkey:
    def __init__(self, platform, layout, seed, seconds, work):
        self.seconds, self.work = seconds, work
        self.report = Report(seed)
        self.program = Program(platform, layout, self.report)
        rng = random.Random(seed)
        self.pastes = Pastes(platform)
        self.invariants = Invariants(self.program, self.report, self.pastes)
        self.clipboard = Clipboard(platform, work)
        self.menus = Menus(rng, self.program, self.report, self.invariants, self.pastes)
        self.actions = Actions(rng, self.program, self.report, self.invariants, self.pastes, self.clipboard,
                               self.menus)
        # What the program prints (Qt's, Wine's warnings) is kept for a failure's report.
        self.output = os.path.join(work, "program-output")
        platform.monkey = self
        self.program.start(self.output)

    def check(self):
        self.invariants.alive()
        self.menus.uncover_calculator()
        self.invariants.fields_hold()

    def quit(self):
        self.menus.uncover_calculator()
        self.report.log("Ctrl+Q")
        driver.key("ctrl+q")
        try:
            code = self.program.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("Ctrl+Q did not end the program")
        self.invariants.ended_well(code)

    def act_on_a_live_program(self):
        """One action; a program that ends under it is a failure to report
        with its seed, not a tool's traceback."""
        process = self.program.process
        try:
            self.actions.act()
        except Failure:
            raise
        except Exception as error:
            if process.poll() is None:
                raise
            raise Failure(f"the program ended with exit code {process.returncode} during the action "
                          f"({type(error).__name__}: {error})", ending=True) from error

    def run(self):
        deadline = time.monotonic() + self.seconds
        try:
            while time.monotonic() < deadline:
                before = self.report.count
                self.act_on_a_live_program()
                if self.report.count // CHECK_EVERY != before // CHECK_EVERY:
                    self.check()
            self.check()
            self.quit()
        except Failure as failure:
            self.failed(failure)
            return 1
        finally:
            self.stop()
        self.report.passed(self.seconds, self.program.slowest)
        return 0

    def stop(self):
        self.clipboard.drop()
        if self.program.process.poll() is None:
            self.program.process.kill()

    def failed(self, failure):
        # An end nothing explains is told with what the X server looked like
        # then (a lost connection ends a Qt program with 1; so may a clipboard
        # left to a manager), and what the platform adds.
        self.report.failed(failure, self.output, lambda: driver.x_state() + self.program.platform.ending_report())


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
