"""What the program says of its windows and controls: the output of its
control_places program."""
import json

from .base import Failure
from .x11 import geometry

# The driver's names for the program's windows, by their object names.
KINDS = {"MainWnd": "calculator", "SplashWnd": "splash", "Qwindow": "information"}

class Layout:
    """The output of control_places: each window's title and drawn size, and
    each control's place in the calculator's content."""

    def __init__(self, path):
        with open(path) as layout_file:
            data = json.load(layout_file)
        self.shapes = {KINDS[shape["name"]]: shape for shape in data["windows"]}
        self.controls = data["controls"]

    def kind_of(self, rect, title, managed=True):
        """calculator, splash, information, message-box (titled as the
        calculator, which is the program's name) or other: a menu, which the
        window manager does not manage, and whatever else. A window without
        a title of its own (the splash, a menu) is told by its size alone:
        the platform names it after the program."""
        if not managed:
            return "other"
        width, height = rect[2:]
        for kind, shape in self.shapes.items():
            shape_width, shape_height = shape["size"]
            titled = title == shape["title"] or not shape["title"]
            sized = width == shape_width and (height > shape_height if shape["belowMenuBar"] else height == shape_height)
            if titled and sized:
                return kind
        return "message-box" if title == self.shapes["calculator"]["title"] else "other"

    def name_of(self, control_id):
        """The name an assistive tool reads for the control of that id."""
        return next(control["name"] for control in self.controls if control["id"] == control_id)

    def names_of(self, control_id):
        """Every name the control of that id takes: the first at start, then
        the one it takes while F is chosen, if that is another."""
        control = next(control for control in self.controls if control["id"] == control_id)
        return [control["name"]] + ([control["nameWithF"]] if "nameWithF" in control else [])

    def content_on_screen(self, wid):
        """Where the calculator's content lies on the screen: it fills the
        window below the menu bar."""
        x, y, width, height = geometry(wid)
        content_width, content_height = self.shapes["calculator"]["size"]
        return x + width - content_width, y + height - content_height

    def place(self, name, wid):
        """Where the named control (or the control of that id) lies on the
        screen in the calculator window wid."""
        ox, oy = self.content_on_screen(wid)
        # A control comes before a caption of the same name, as on the bus.
        for control in sorted(self.controls, key=lambda control: control["label"]):
            if name in (control["name"], control.get("nameWithF"), control["id"]):
                cx, cy, cw, ch = control["rect"]
                return ox + cx, oy + cy, cw, ch
        raise Failure(f"no control named {name!r} in the layout")

    def open_spot(self, wid, size=20):
        """A square of the calculator's content that no control covers."""
        ox, oy = self.content_on_screen(wid)
        content_width, content_height = self.shapes["calculator"]["size"]
        rects = [control["rect"] for control in self.controls]
        for top in range(0, content_height - size, size):
            for left in range(0, content_width - size, size):
                if not any(left < x + w and x < left + size and top < y + h and y < top + size
                           for x, y, w, h in rects):
                    return ox + left, oy + top, size, size
        raise Failure("no open spot in the calculator window")
