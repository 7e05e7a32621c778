"""The monkey's actions, one at a time, each drawn from the seed.

A click on a control or anywhere, a key, typing, a whole calculation, a
clipboard offered, a paste, a menu, About, Information closed: each is taken
by the program before the next, and a message box that comes of it is
answered."""
import driver
from driver import Failure
from monkey_platform import BOX_SECONDS, CONTROLS, DEGREES, DF_FIELDS, FIELDS, KEYS, MODIFIERS, RADIOS

# What each action drawn is, and how often it is drawn.
ACTIONS = {"control": 32, "menu": 6, "about": 2, "anywhere": 5, "key": 26, "type": 7, "calculation": 6,
           "clipboard": 8, "paste": 12, "close information": 3}


class Actions:
    def __init__(self, rng, program, report, invariants, pastes, clipboard, menus):
        self.rng, self.program, self.report = rng, program, report
        self.invariants, self.pastes, self.clipboard, self.menus = invariants, pastes, clipboard, menus
        self.platform = program.platform
        self.names = program.names
        self.focus = None  # the control an action's Ctrl+V surely goes to, if known

    def act(self):
        self.focus = None
        self.menus.close_other_menus()
        # A key or a click may choose an entry of the open Edit menu, Paste or
        # Undo among them.
        edit_menu_open = bool(self.program.menus())
        choice = self.rng.choices(list(ACTIONS), weights=list(ACTIONS.values()))[0]
        may_ask = {"control": self.do_control, "menu": self.menus.do_menu, "about": self.menus.do_about,
                   "anywhere": self.do_anywhere, "key": self.do_key, "type": self.do_type,
                   "calculation": self.do_calculation, "clipboard": self.do_clipboard, "paste": self.do_paste,
                   "close information": self.menus.do_close_information}[choice]()
        self.program.settle()
        if edit_menu_open:
            self.focus = None
            self.pastes.taint_focused_field()
        box = self.program.wait_for(lambda: self.program.window_of_kind("message-box")[0],
                                    BOX_SECONDS if may_ask else 0)
        if box is not None:
            self.menus.answer_message_box(box)

    # ----- clicks ------------------------------------------------------
    def point_in(self, control):
        """A point drawn inside the control where the platform places it, or
        None where it is not there to click."""
        rect = self.platform.place(control)
        if rect is None:
            return None
        x, y, width, height = rect
        return x + self.rng.randint(2, width - 2), y + self.rng.randint(2, height - 2)

    def placed(self, control):
        """Where a control in front lies: it must be there."""
        rect = self.platform.place(control)
        if rect is None:
            raise Failure(f"{self.names[control]} is not there to click in front")
        return rect

    def do_control(self):
        control = self.rng.choice(CONTROLS)
        point = self.point_in(control)
        self.report.log(f"click {self.names[control]}")
        return point is not None and self.click_control_at(control, point)

    def click_control_at(self, control, point):
        """Clicks the control at the point; where nothing lies over it, what
        the click must do is checked. Whether a message box may come."""
        lands = self.program.covering(point) is None
        if control == "Canvas2" and lands:
            driver.click_at(*point)
            self.program.settle()
            self.invariants.opens("information", "a click on the Information picture showed no Information window")
            return False
        if control == "CalcBtn" and lands:
            result_seen = self.program.uncovered("pEdit")
            driver.click_at(*point)
            self.program.settle()
            self.invariants.answered(result_seen, "Calculate")
            return True
        driver.click_at(*point)
        if control in RADIOS and lands:
            self.program.settle()
            self.pastes.forget_emptied_fields()
        return False

    def click_in(self, control, what):
        """Clicks the control as do_control does, told as what."""
        x, y, width, height = self.placed(control)
        point = (x + self.rng.randint(2, width - 2), y + self.rng.randint(2, height - 2))
        self.report.log(f"{what} {self.names[control]}")
        self.click_control_at(control, point)

    def do_anywhere(self):
        wx, wy, ww, wh = driver.geometry(self.program.window) or (0, 0, 1, 1)
        x, y = self.rng.randrange(ww), self.rng.randrange(wh)
        self.report.log(f"click the window at {x},{y}")
        driver.click_at(wx + x, wy + y)
        return True  # Calculate may lie there

    # ----- keys and typing -------------------------------------------------
    def do_key(self):
        key = self.rng.choice(MODIFIERS) + self.rng.choice(KEYS)
        self.report.log(f"key {key}")
        driver.key(key)
        if key in self.platform.RESTORING_KEYS:
            self.pastes.taint_focused_field()
        return key.endswith(("Return", "space"))

    def do_type(self):
        """Types a few characters, mostly what a number is written with."""
        text = "".join(self.rng.choice("0123456789" * 3 + ".-/e ax") for _ in range(self.rng.randint(1, 6)))
        self.report.log(f"type {text!r}")
        driver.type_text(text, delay=20)
        return False

    def type_into(self, control, text):
        x, y, width, height = self.placed(control)
        self.report.log(f"calculate: type {text!r} into {self.names[control]}")
        driver.click_at(x + width // 2, y + height // 2)
        driver.type_text(text, delay=20)
        self.program.settle()

    def with_slip(self, text):
        if self.rng.random() < 0.2:
            at = self.rng.randrange(len(text) + 1)
            return text[:at] + self.rng.choice("eax ,") + text[at:]
        return text

    def do_calculation(self):
        """A whole calculation as a person makes one: a test chosen, its
        degrees of freedom and its statistic typed in, then Return or
        Calculate. The numbers are mostly in range and now and then not; now
        and then a letter slips in, which the fields must refuse."""
        self.report.log("calculate: first close what lies over the calculator")
        self.menus.uncover_calculator()
        test = self.rng.choice(RADIOS)
        # Its circle, at the left, as a person clicks it: the part of the
        # button past its caption takes no click.
        x, y, _, height = self.placed(test)
        self.report.log(f"calculate: choose {self.names[test]}")
        self.click_control_at(test, (x + height // 2, y + height // 2))
        self.program.settle()
        self.invariants.shows_its_degrees(test)
        self.pastes.forget_emptied_fields()
        for control in DEGREES[test]:
            text = self.rng.choice([str(self.rng.randint(1, 30)), str(self.rng.randint(1, 9999)), "0", "10000"])
            self.type_into(control, self.with_slip(text))
            self.invariants.typed_digits(control)
        low, high = {"ZBtn": (-9.5, 9.5), "TBtn": (0, 12), "FBtn": (0.5, 30), "XBtn": (0, 60)}[test]
        statistic = f"{self.rng.uniform(low, high):.{self.rng.randint(0, 3)}f}"
        self.type_into("zEdit", self.with_slip(statistic))
        if self.rng.random() < 0.5:
            self.report.log("calculate: Return")
            result_seen = self.program.uncovered("pEdit")
            driver.key("Return")
            self.program.settle()
            self.invariants.answered(result_seen, "Return")
        else:
            self.click_in("CalcBtn", "calculate: click")
        return True

    # ----- clipboards and pastes -------------------------------------------
    def do_clipboard(self):
        # Nobody owning the clipboard is what a fresh session has, and what is
        # left when the program that copied quits: drawn as often as the rest.
        files = self.clipboard.files
        self.set_clipboard(self.rng.choice(["nobody"] * len(files) + list(files)))
        return False

    def set_clipboard(self, state):
        self.report.log(f"clipboard: {state}")
        self.clipboard.offer(state)

    def do_paste(self):
        """A paste into Information, if it is open, or a field, by Ctrl+V or,
        where a middle click pastes, by that."""
        information, rect = self.program.window_of_kind("information")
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
        self.report.log(f"paste into {self.names[control]} by {how}")
        if point is None:
            # Not there to click: the paste goes wherever the focus already was.
            if not by_middle_click:
                self.paste_by_ctrl_v()
            return False
        # Clicked where it is shown and nothing lies over it, the field takes
        # the focus; otherwise the paste goes wherever the focus was.
        if self.program.covering(point) is None and self.platform.shown(control):
            self.focus = control
        driver.click_at(*point, button=2 if by_middle_click else 1)
        if not by_middle_click:
            self.paste_by_ctrl_v()
        elif control in DF_FIELDS:
            self.pastes.tainted.add(control)
        return False

    def paste_into_information(self, information, point, by_middle_click):
        """The calculator may lie over the Information window since a click
        raised it, and a click meant for Information would land on a field
        there: Information is raised first, and a Ctrl+V is counted where the
        focus really is."""
        how = "middle click" if by_middle_click else "Ctrl+V"
        self.report.log(f"paste into Information at {point[0]},{point[1]} by {how}")
        if not driver.activate(information):
            self.report.log("Information could not be raised: no paste")
            return
        self.focus = "Information" if not self.program.menus() else None
        driver.click_at(*point, button=2 if by_middle_click else 1)
        if not by_middle_click:
            self.paste_by_ctrl_v()

    def paste_by_ctrl_v(self):
        driver.key("ctrl+v")
        self.pastes.taint_focused_field()
