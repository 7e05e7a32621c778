"""The monkey's moves on the menus and on the windows that open over the calculator.

A menu opened by a click or by Alt and chosen from, the About window shown
and closed, a message box answered, Information closed, and what lies over
the calculator closed before its fields are read."""
import driver
from driver import Failure
from monkey_platform import EDIT_ENTRIES, KEYS


class Menus:
    def __init__(self, rng, program, report, invariants, pastes):
        self.rng, self.program, self.report = rng, program, report
        self.invariants, self.pastes = invariants, pastes
        self.platform = program.platform

    def close_other_menus(self):
        """The File menu and the window's system menu (Alt+Space under Wine)
        each have an entry that ends the program, which a random key or click
        would choose now and then: they are closed before anything else is
        done. The Edit menu stays open to what comes."""
        program = self.program
        for _ in range(3):
            if not [wid for wid, rect in program.menus() if not program.is_edit_menu(rect)]:
                return
            self.report.log("close a menu other than Edit with Escape")
            driver.key("Escape")
            program.settle()
        raise Failure("an open menu does not close on Escape")

    def do_menu(self, title=None, entry=None):
        program = self.program
        title = title or self.rng.choice(["File", "Edit"])
        by_mouse = self.rng.random() < 0.5
        if program.menus():
            self.report.log("close the open menu with Escape")
            driver.key("Escape")
            program.settle()
        x, y = program.menu_titles[title]
        if by_mouse:
            self.report.log(f"open the {title} menu by a click")
            lands = program.covering((x, y)) is None
            driver.click_at(x, y)
        else:
            # Alt alone takes the keyboard to the menu bar's title used last,
            # or back from the bar: Escape first leaves the bar, where a menu
            # closed by Escape leaves the keyboard. Right then goes on to the
            # other menu. The first Alt after the window's system menu
            # (Alt+Space under Wine) does not reach the bar, whose Alt went to
            # that menu: a person presses it again.
            lands = driver.activate(program.window) and program.covering((x, y)) is None
            for attempt in ("", " again"):
                self.report.log(f"open the {title} menu by Escape, Alt, Down{attempt}")
                for step in (lambda: driver.key("Escape"), self.tap_alt, lambda: driver.key("Down")):
                    program.settle()  # a change of the active window or of the focus ends a press of Alt
                    step()
                program.settle()
                if not lands or program.wait_for(program.menus, 1):
                    break
        program.settle()
        menu = program.wait_for(program.menus) if lands else program.menus()
        if menu and not by_mouse and program.is_edit_menu(menu[0][1]) != (title == "Edit"):
            self.report.log(f"go on to the {title} menu by Right")
            driver.key("Right")
            program.settle()
            menu = program.wait_for(lambda: [(wid, rect) for wid, rect in program.menus()
                                             if program.is_edit_menu(rect) == (title == "Edit")])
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
            self.program.settle()

    def tap_alt(self):
        """Alt alone, as a person taps it: released once the program has
        taken the press (Wine misses a quicker tap)."""
        driver.key_down("alt")
        self.program.settle()
        driver.key_up("alt")

    def close_menu(self):
        self.report.log("close the menu with Escape")
        driver.key("Escape")
        self.program.settle()
        self.invariants.goes(lambda: not self.program.menus(), "an open menu does not close on Escape")

    def choose(self, entry, rect):
        """Chooses the Edit menu's entry by a click on it, or About by Up,
        Return: Up wraps round to the last entry; About is always enabled."""
        if entry == "About Sumora" and self.rng.random() < 0.5:
            self.report.log("choose Edit > About Sumora by Up, Return")
            driver.key("Up", "Return")
        else:
            point = self.platform.menu_entry(entry, rect)
            if point is None:
                self.close_menu()
                return False
            self.report.log(f"click Edit > {entry}")
            self.glide_into_menu(point, rect)
            driver.click_at(*point)
        self.program.settle()
        if entry in ("Paste", "Undo"):
            self.pastes.taint_focused_field()
        if entry == "About Sumora":
            self.invariants.opens("splash", "Edit > About Sumora showed no About window")
            if self.rng.random() < 0.5:
                self.close_about()
        elif self.program.menus():
            # A disabled entry leaves the menu open.
            self.report.log("close the menu with Escape")
            driver.key("Escape")
        return False

    def do_about(self):
        """About by the Edit menu; the About window must show, and go on a
        click or a key."""
        self.do_menu("Edit", "About Sumora")
        self.close_about()
        return False

    def close_about(self):
        """Closes the About window by a click on it or a key, as a person
        does; it must then go."""
        program = self.program
        about, rect = program.window_of_kind("splash")
        if about is None:
            return
        if self.rng.random() < 0.5:
            x, y, width, height = rect
            point = (x + self.rng.randrange(width), y + self.rng.randrange(height))
            self.report.log(f"click the About window at {point[0] - x},{point[1] - y}")
            # Information may lie over it there; a person clicks where the
            # About window shows, so it is brought up first.
            driver.activate(about)
            driver.click_at(*point)
        else:
            key = self.rng.choice(KEYS)
            self.report.log(f"press {key} in the About window")
            driver.activate(about)
            driver.key(key)
        program.settle()
        self.invariants.goes(lambda: program.window_of_kind("splash")[0] is None,
                             "the About window did not close on a click or a key")

    def answer_message_box(self, box):
        """Answers the box with Return, Escape or a click on its button; it
        must then close. Now and then its message is read and logged first."""
        if self.rng.random() < 0.3:
            text = self.platform.box_text(box)
            self.report.log(f"read the message box: {text!r}")
            if not text.strip():
                raise Failure("the message box shows no text")
        how = self.rng.choice(["Return", "Escape", "click"])
        self.report.log(f"answer the message box with {how}")
        if how == "click":
            driver.click_at(*self.platform.box_button(box))
        else:
            driver.activate(box)
            driver.key(how)
        self.program.settle()
        self.invariants.goes(lambda: box not in self.platform.windows(), f"the message box did not close on {how}")

    def do_close_information(self):
        program = self.program
        information, _ = program.window_of_kind("information")
        if information is None:
            return False
        self.report.log("close the Information window as its close button does")
        driver.close_window(information)
        if program.window_of_kind("message-box")[0] is None:
            program.settle()
            self.invariants.goes(lambda: information not in self.platform.windows(),
                                 "the Information window did not close as its close button asked")
        return False

    def uncover_calculator(self):
        """Closes what lies over the calculator's fields, as a person would
        before reading them: a menu, a message box, the About window; then
        brings the calculator to the front."""
        program = self.program
        if program.menus():
            self.report.note("close the open menu with Escape")
            driver.key("Escape")
            program.settle()
            self.invariants.goes(lambda: not program.menus(), "an open menu does not close on Escape")
        box, _ = program.window_of_kind("message-box")
        if box is not None:
            self.answer_message_box(box)
        self.close_about()
        self.report.note("bring the calculator to the front")
        if not driver.activate(program.window):
            raise Failure("the calculator window does not come to the front")
        program.settle()
        self.invariants.uncovered_in_front()
