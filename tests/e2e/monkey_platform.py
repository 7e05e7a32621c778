"""What the monkey knows of Sumora before it starts, and what it asks of a platform.

Its controls by id, the Edit menu's entries, the keys it presses and its
deadlines; and class Platform, what differs where the program runs."""

# The controls a click can act on, by id.
RADIOS = ["ZBtn", "TBtn", "FBtn", "XBtn"]
DF_FIELDS = ["df1Edit", "df2Edit"]
FIELDS = DF_FIELDS + ["zEdit", "pEdit"]
CONTROLS = RADIOS + FIELDS + ["CalcBtn", "ClearBtn", "Canvas2"]
# The degrees-of-freedom fields each test shows.
DEGREES = {"ZBtn": [], "TBtn": ["df1Edit"], "FBtn": ["df1Edit", "df2Edit"], "XBtn": ["df1Edit"]}
EDIT_ENTRIES = ["Undo", "Cut", "Copy", "Paste", "Clear", "About Sumora"]  # the Edit menu's entries, top down
KEYS = (list("0123456789") + list("abcxyz") + ["minus", "period", "slash", "e", "space", "Return", "Escape",
        "Tab", "BackSpace", "Delete", "Left", "Right", "Up", "Down", "Home", "End"])
MODIFIERS = ["", "", "", "shift+", "ctrl+", "alt+", "super+"]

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
