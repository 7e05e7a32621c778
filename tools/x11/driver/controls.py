"""Where a control lies on the screen, as the bus tells it or, where no bus
reaches the program, as the layout gives it; and a click there."""
from .atspi import extents, find, showing
from .base import wait_until
from .inputs import click_at


def place(name, layout=None, wid=None):
    """Where the named control lies on the screen: as the bus tells it, or,
    given the calculator window wid, by the layout (where no bus reaches the
    program)."""
    if wid:
        return layout.place(name, wid)
    accessible = find(name)
    wait_until(lambda: showing(accessible), f"{name!r} shows")
    return extents(accessible)


def click(name, button=1, layout=None, wid=None):
    """Clicks the middle of the named control, placed as place() places it."""
    x, y, width, height = place(name, layout, wid)
    click_at(x + width // 2, y + height // 2, button)
