"""The accessibility bus (AT-SPI): the program's controls found, acted on
and read by name, as an assistive tool meets them."""
from .base import Failure, wait_until


# Roles by the names the scripts use.
ROLES = {"text": "ROLE_TEXT", "push button": "ROLE_PUSH_BUTTON", "radio button": "ROLE_RADIO_BUTTON",
         "label": "ROLE_LABEL", "menu": "ROLE_MENU", "menu item": "ROLE_MENU_ITEM"}


def _pyatspi():
    import pyatspi  # only where a bus is: not under Wine
    return pyatspi


def role(name):
    return None if name is None else getattr(_pyatspi(), ROLES[name])


def bus_timeouts(milliseconds, startup_milliseconds):
    """How long a call over the bus waits for the program to answer."""
    _pyatspi().setTimeout(milliseconds, startup_milliseconds)


def on_bus(name="sumora"):
    """The program of that name on the accessibility bus, or None."""
    return next((a for a in _pyatspi().Registry.getDesktop(0) if a is not None and a.name.lower() == name), None)


def application(name="sumora", timeout=15):
    """The program of that name on the accessibility bus, waiting for it."""
    return wait_until(lambda: on_bus(name), f"{name} is on the accessibility bus", timeout, 0.2)


def find(name, role_name=None, timeout=10):
    """The accessible of that name in the calculator window (of that role, if
    given), waiting for it to appear."""
    return wait_until(lambda: lookup(name, role_name, application()), f"an accessible named {name!r} appears",
                      timeout, 0.2)


def lookup(name, role_name=None, app=None):
    """The accessible of that name in the calculator window, or None, without
    waiting. Without a role, a control comes before a caption of the same
    name ("p")."""
    pyatspi = _pyatspi()
    wanted = role(role_name)
    app = app or on_bus()
    if app is None:
        return None
    frame = next((f for f in app if f is not None and f.name == "Sumora" and f.getRole() == pyatspi.ROLE_FRAME),
                 None)
    # Then the rest of the program: a menu that is open lies outside the frame.
    for scope in ([frame] if frame is not None else []) + [app]:
        found = pyatspi.findAllDescendants(scope, lambda a: a is not None and a.name == name and (
            wanted is None or a.getRole() == wanted))
        found.sort(key=lambda a: a.getRole() == pyatspi.ROLE_LABEL)
        if found:
            return found[0]
    return None


def message_box():
    """The program's shown message box (an alert) on the bus, or None."""
    pyatspi = _pyatspi()
    return next((child for child in on_bus() or [] if child is not None and child.getRole() == pyatspi.ROLE_ALERT
                 and showing(child)), None)


def within(accessible, role_name):
    """The accessible's descendants of that role, in order."""
    wanted = role(role_name)
    return _pyatspi().findAllDescendants(accessible, lambda a: a is not None and a.getRole() == wanted)


def showing(accessible):
    return accessible.getState().contains(_pyatspi().STATE_SHOWING)


def focused(accessible):
    return accessible.getState().contains(_pyatspi().STATE_FOCUSED)


def checked(accessible):
    return accessible.getState().contains(_pyatspi().STATE_CHECKED)


def extents(accessible):
    """Where the accessible lies on the screen: (x, y, width, height)."""
    return tuple(accessible.queryComponent().getExtents(_pyatspi().DESKTOP_COORDS))


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def act(accessible, *names):
    """Runs the first of the named actions the accessible offers."""
    action = accessible.queryAction()
    offered = [action.getName(i).lower() for i in range(action.nActions)]
    for name in names:
        if name in offered:
            action.doAction(offered.index(name))
            return name
    raise Failure(f"{accessible.name!r} offers {offered}, none of {names}")


def press(name):
    """Runs the action of the named menu item."""
    act(find(name, "menu item"), "press", "click", "activate")


def fill(name, value):
    field = find(name, "text")
    wait_until(lambda: showing(field), f"{name!r} shows")
    field.queryEditableText().setTextContents(value)
    wait_until(lambda: text_of(field) == value, f"{name!r} reads {value!r}")
