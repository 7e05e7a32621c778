"""What must hold of the program while the monkey uses it.

Every 50 actions: it has reported no fault of its own, it is alive, its
calculator is mapped and it answers within 2 s; a shown result reads "."
and four digits; a shown degrees-of-freedom field holds only digits, unless
something was pasted into it since a test selection emptied it (class
Pastes keeps that count). After an action meant to do so: a window opened
on purpose opens, and closes when closed; a test chosen shows its
degrees-of-freedom fields alone; a calculation shows a result or a message
box. At the end Ctrl+Q ends it with exit code 0."""
import re

import driver
from driver import Failure
from monkey_platform import ANSWER_SECONDS, BOX_SECONDS, DEGREES, DF_FIELDS


class Pastes:
    """The degrees-of-freedom fields that may hold more than digits: pasted
    into (or undone into) since a test selection emptied them."""

    def __init__(self, platform):
        self.platform = platform
        self.tainted = set()

    def taint_focused_field(self):
        """A paste or an undo taints the field that holds the focus, or each
        that may."""
        self.tainted.update(self.platform.focused_fields())

    def forget_emptied_fields(self):
        """A test selection empties the fields and their undo history."""
        for control in DF_FIELDS:
            if control in self.tainted and self.platform.empty(control):
                self.tainted.discard(control)


class Invariants:
    def __init__(self, program, report, pastes):
        self.program, self.report, self.pastes = program, report, pastes
        self.platform = program.platform

    # ----- every 50 actions ----------------------------------------------
    def alive(self):
        """It has reported no fault, runs, shows its calculator and answers."""
        program = self.program
        self.platform.check_reports()
        if program.process.poll() is not None:
            raise Failure(f"the program ended with exit code {program.process.returncode}", ending=True)
        if program.window not in self.platform.windows():
            raise Failure("the calculator window is no longer mapped")
        if not driver.answers(program.window, ANSWER_SECONDS):
            raise Failure(f"the program does not answer within {ANSWER_SECONDS} s")

    def fields_hold(self):
        """The calculator's shown fields, uncovered, hold what they may."""
        names, platform, tainted = self.program.names, self.platform, self.pastes.tainted
        shown = [control for control in ["pEdit"] + DF_FIELDS if platform.shown(control)]
        self.report.note("check: shown: " + ", ".join(
            names[control] + (" (pasted into)" if control in tainted
                              else " (empty)" if platform.empty(control) else "") for control in shown))
        if "pEdit" in shown:
            self.result_reads_four_digits()
        for control in DF_FIELDS:
            if control in tainted or control not in shown:
                continue
            value = "" if platform.empty(control) else platform.text(control)
            if value is not None and not re.fullmatch(r"\d*", value):
                raise Failure(f"{names[control]!r} holds {value!r} without a paste into it")

    def result_reads_four_digits(self):
        text = self.platform.text("pEdit")
        if text is not None and not re.fullmatch(r"\.\d{4}", text):
            raise Failure(f"the result field shows {text!r}")

    def uncovered_in_front(self):
        """The fields a check reads lie in front, nothing over them."""
        for control in ["pEdit"] + DF_FIELDS:
            if not self.program.uncovered(control):
                raise Failure(f"the {self.program.names[control]} field is still covered in front")

    # ----- after an action meant to do something --------------------------
    def opens(self, kind, failure):
        """A window of that kind shows (within the window deadline)."""
        if not self.program.wait_for(lambda: self.program.window_of_kind(kind)[0]):
            raise Failure(failure)

    def goes(self, gone, failure):
        """gone() comes true: a window or menu closed."""
        if self.program.wait_for(gone) is False:
            raise Failure(failure)

    def typed_digits(self, control):
        """Typed into a field its selection emptied: digits only, now."""
        if control not in self.pastes.tainted:
            value = self.platform.text(control)
            if value is not None and not re.fullmatch(r"\d*", value):
                raise Failure(f"{self.program.names[control]!r} holds {value!r} after typing")

    def shows_its_degrees(self, test):
        """The test chosen shows its degrees-of-freedom fields alone."""
        degrees = DEGREES[test]
        if not self.program.wait_for(lambda: [control for control in DF_FIELDS
                                              if self.platform.shown(control)] == degrees):
            raise Failure(f"{self.program.names[test]} chosen does not show its degrees-of-freedom fields alone")

    def answered(self, result_seen, how):
        """After a calculation asked for: a message box, or else a result,
        which is read at once (the next edit withdraws it)."""
        program = self.program
        if program.wait_for(lambda: program.window_of_kind("message-box")[0], BOX_SECONDS) or not result_seen:
            return
        if not program.wait_for(lambda: self.platform.shown("pEdit")):
            raise Failure(f"{how} showed neither a result nor a message box")
        self.result_reads_four_digits()

    def ended_well(self, code):
        """Ctrl+Q ended it with exit code 0 and no report of a fault."""
        self.platform.check_reports()
        if code != 0:
            raise Failure(f"Ctrl+Q ended the program with exit code {code}", ending=True)
