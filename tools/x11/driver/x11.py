"""The program's windows on the X server: found, told apart, stacked, raised,
closed and asked whether their owner answers."""
import re
import subprocess
import time

from .base import Failure, run, wait_until
from .session import ended


def shown_windows(pid=None, classname=None):
    """The program's shown top-level windows: {id: (x, y, width, height)}."""
    query = ["--pid", str(pid)] if pid else ["--classname", classname]
    found = {}
    for wid in run("xdotool", "search", "--onlyvisible", *query, check=False).split():
        rect = geometry(wid)
        if rect:
            found[wid] = rect
    return found


def program_windows(pid=None, classname=None):
    """The program's shown top-level windows, its menus among them, asked of
    the X server itself (quicker than a search of every window): {id: ((x, y,
    width, height), managed)}. The window manager lists the windows it
    manages; an open menu is a child of the root window that it does not
    manage. The program is its process, or its window class (a regular
    expression) under Wine, where the process is Wine's."""
    from Xlib import X, error
    connection = x_connection()
    root = connection.screen().root
    clients = root.get_full_property(connection.intern_atom("_NET_CLIENT_LIST"), X.AnyPropertyType)
    managed_ids = set(clients.value) if clients else set()
    pid_atom = connection.intern_atom("_NET_WM_PID")
    found = {}
    tops = [connection.create_resource_object("window", wid) for wid in managed_ids] + root.query_tree().children
    for x_win in tops:
        try:
            attributes = x_win.get_attributes()
            top_level = x_win.id in managed_ids or attributes.override_redirect
            if attributes.map_state != X.IsViewable or not top_level:
                continue
            if pid is not None:
                owner = x_win.get_full_property(pid_atom, X.AnyPropertyType)
                if owner is None or owner.value[0] != pid:
                    continue
            elif not re.search(classname, (x_win.get_wm_class() or ("", ""))[0]):
                continue
        except error.XError:
            continue  # gone meanwhile
        wid = str(x_win.id)
        rect = geometry(wid)
        if rect:
            found[wid] = (rect, x_win.id in managed_ids)
    return found


def windows(layout, pid=None, classname=None):
    """The program's shown windows by kind: [(id, kind, (x, y, width, height))]."""
    return [(wid, layout.kind_of(rect, title_of(wid), managed(wid)), rect)
            for wid, rect in shown_windows(pid, classname).items()]


def window(layout, kind, pid=None, classname=None):
    """The shown window of that kind, or None."""
    return next((wid for wid, found, _ in windows(layout, pid, classname) if found == kind), None)


def wait_window(layout, kind, pid=None, classname=None, timeout=20.0, while_running=None):
    """Waits for the shown window of that kind; gives up at once if the
    process while_running ends first."""
    def found():
        if while_running is not None and ended(while_running):
            raise Failure(f"the program ended before its {kind} window showed")
        return window(layout, kind, pid, classname)
    return wait_until(found, f"the {kind} window shows", timeout, 0.1)


def start_mapped(command, env=None, maps=1, timeout=15.0):
    """Starts the command and waits until it has mapped that many top-level
    windows (not menus or tooltips): (process, the seconds from its start to
    each map). The maps are X's own MapNotify events, read as they come, not
    polled for, so that the first gives the time a person waits for a window;
    the root window is watched before the process starts, not to miss it.
    A process that ends or maps too few windows in time is ended, and fails."""
    import select
    from Xlib import X, error
    connection = x_connection()
    root = connection.screen().root
    pid_atom = connection.intern_atom("_NET_WM_PID")
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    connection.sync()
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times = []
    try:
        while len(times) < maps:
            if time.monotonic() > started + timeout or process.poll() is not None:
                raise Failure(f"{command[0]} mapped {len(times)} of {maps} windows before "
                              f"{'it ended' if process.poll() is not None else 'the time ran out'}")
            if connection.pending_events() == 0:
                select.select([connection], [], [], 0.01)
                continue
            event = connection.next_event()
            if event.type != X.MapNotify or event.override:
                continue
            seen = time.monotonic() - started
            try:
                owner = event.window.get_full_property(pid_atom, X.AnyPropertyType)
            except error.XError:
                continue  # gone already
            if owner is not None and owner.value[0] == process.pid:
                times.append(seen)
    except BaseException:
        process.kill()
        process.wait()
        raise
    finally:
        root.change_attributes(event_mask=X.NoEventMask)
        connection.sync()
        while connection.pending_events():
            connection.next_event()
    return process, times


def geometry(wid):
    """Where the window lies on the screen: (x, y, width, height), or None
    if it is gone."""
    from Xlib import error
    connection, x_win = x_window(wid)
    try:
        size = x_win.get_geometry()
        corner = connection.screen().root.translate_coords(x_win, 0, 0)
    except error.XError:
        return None
    return corner.x, corner.y, size.width, size.height


_connection = None


def x_connection():
    """One connection to the X server for the driver's whole life."""
    global _connection
    if _connection is None:
        from Xlib import display
        _connection = display.Display()
    return _connection


def x_state():
    """A few lines on the X server as it is now, for a failure's report:
    whether it answers, who owns the selections, and the top-level windows
    it maps."""
    try:
        connection = x_connection()
        lines = [f"X server {connection.get_display_name()} answers"]
        for selection in ("CLIPBOARD", "PRIMARY", "CLIPBOARD_MANAGER"):
            owner = connection.get_selection_owner(connection.intern_atom(selection))
            lines.append(f"{selection} owned by {hex(owner.id) if owner else 'nobody'}")
        root = connection.screen().root
        for child in root.query_tree().children:
            if child.get_attributes().map_state == 2:  # IsViewable
                lines.append(f"window {hex(child.id)} {title_of(hex(child.id))!r} {geometry(hex(child.id))}")
        return lines
    except Exception as error:  # a lost server is exactly what this may find
        return [f"X server does not answer: {error!r}"]


def x_window(wid):
    connection = x_connection()
    return connection, connection.create_resource_object("window", int(wid, 0))


def title_of(wid):
    """The window's title (_NET_WM_NAME, else WM_NAME), or "" if it is gone."""
    from Xlib import error
    connection, x_win = x_window(wid)
    try:
        name = x_win.get_full_property(connection.intern_atom("_NET_WM_NAME"), connection.intern_atom("UTF8_STRING"))
        if name is not None:
            return name.value.decode("utf-8", "replace")
        return x_win.get_wm_name() or ""
    except error.XError:
        return ""


def managed(wid):
    """Whether the window manager manages the window: menus and tooltips
    bypass it (override-redirect). A window gone meanwhile is not."""
    from Xlib import error
    connection, x_win = x_window(wid)
    try:
        return not x_win.get_attributes().override_redirect
    except error.XError:
        return False


def class_of(wid):
    """The window's WM_CLASS: (instance, class)."""
    _, x_win = x_window(wid)
    return tuple(x_win.get_wm_class() or ())


def stacking():
    """The managed windows' ids from the bottom of the stack to the top."""
    connection = x_connection()
    root = connection.screen().root
    prop = root.get_full_property(connection.intern_atom("_NET_CLIENT_LIST_STACKING"), 0)
    return list(prop.value) if prop else []


def above(upper, lower):
    """Whether window upper stacks above window lower."""
    order = stacking()
    upper, lower = int(upper, 0), int(lower, 0)
    return upper in order and lower in order and order.index(upper) > order.index(lower)


# The Motif window manager hints, as Wine sets them from a window's Windows
# style: what the window manager may offer for the window.
MOTIF_FUNCTIONS = {0x2: "resize", 0x4: "move", 0x8: "minimize", 0x10: "maximize", 0x20: "close"}
MOTIF_DECORATIONS = {0x2: "border", 0x4: "resize-handles", 0x8: "title", 0x10: "menu", 0x20: "minimize",
                     0x40: "maximize"}


def frame_of(wid):
    """What the window's frame offers, from its Motif hints:
    {"functions": [...], "decorations": [...]}, or None without hints."""
    connection, x_win = x_window(wid)
    atom = connection.intern_atom("_MOTIF_WM_HINTS")
    prop = x_win.get_full_property(atom, atom)
    if prop is None:
        return None
    flags, functions, decorations = list(prop.value)[:3]
    return {"functions": [name for bit, name in MOTIF_FUNCTIONS.items() if functions & bit] if flags & 1 else ["all"],
            "decorations": [name for bit, name in MOTIF_DECORATIONS.items() if decorations & bit]
            if flags & 2 else ["all"]}


def frame_extents(wid):
    """The widths of the window manager's frame round the window: (left, right, top, bottom)."""
    from Xlib import X, error
    connection, x_win = x_window(wid)
    try:
        prop = x_win.get_full_property(connection.intern_atom("_NET_FRAME_EXTENTS"), X.AnyPropertyType)
    except error.XError:
        return 0, 0, 0, 0
    return tuple(prop.value[:4]) if prop is not None else (0, 0, 0, 0)


def activate(wid):
    """Raises the window and gives it the focus; whether it is then the
    active window."""
    run("timeout", "2", "xdotool", "windowactivate", "--sync", str(wid), check=False)
    return active_window() == str(wid)


def active_window():
    return run("xdotool", "getactivewindow", check=False).strip()


def move_window(wid, x, y, timeout=5.0):
    """Moves the window's frame so that its corner lies at (x, y); whether it
    got there within the timeout. xdotool's --sync can return before the
    window manager has moved the frame (seen on two busy cores), so the
    place itself is waited for."""
    run("xdotool", "windowmove", "--sync", str(wid), str(x), str(y), check=False)

    def there():
        place = geometry(wid)
        left, _, top, _ = frame_extents(wid)
        return place is not None and place[:2] == (x + left, y + top)
    try:
        return wait_until(there, f"the window is at {x}, {y}", timeout, step=0.05)
    except Failure:
        return False


def close_window(wid):
    """Asks the window to close, as its frame's close button has the window
    manager ask it (WM_DELETE_WINDOW)."""
    from Xlib import X, protocol
    connection, x_win = x_window(wid)
    protocols, delete = connection.intern_atom("WM_PROTOCOLS"), connection.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=x_win, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    x_win.send_event(event, event_mask=X.NoEventMask)
    # A round trip, not flush(): python-xlib's flush may return before it has
    # written anything (it tries the socket once, without waiting), and the
    # driver's process ends right after, taking the request with it.
    connection.sync()


_pings = 0


def answers(wid, timeout=2.0):
    """Whether the window's owner answers a ping (_NET_WM_PING, as a window
    manager sends it to tell a hung program) within the timeout. Wine
    answers from the thread that made the window, and only while that thread
    takes its messages: a window thread that hangs does not answer. Qt
    answers from its event loop, after the events that came before."""
    import select
    from Xlib import X, error, protocol
    global _pings
    _pings += 1
    connection, x_win = x_window(wid)
    root = connection.screen().root
    protocols, ping = connection.intern_atom("WM_PROTOCOLS"), connection.intern_atom("_NET_WM_PING")
    # The answer is the same message, sent to the root window: by Wine for
    # those who listen to the root's children, by Qt to the root's own.
    root.change_attributes(event_mask=X.SubstructureNotifyMask | X.StructureNotifyMask)
    try:
        event = protocol.event.ClientMessage(window=x_win, client_type=protocols,
                                             data=(32, [ping, _pings, x_win.id, 0, 0]))
        try:
            x_win.send_event(event, event_mask=X.NoEventMask)
            connection.sync()
        except error.XError:
            return False  # the window is gone
        deadline = time.monotonic() + timeout
        while True:
            while connection.pending_events():
                answer = connection.next_event()
                if answer.type == X.ClientMessage and answer.client_type == protocols and \
                        list(answer.data[1][:2]) == [ping, _pings]:
                    return True
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            select.select([connection], [], [], min(left, 0.05))
    finally:
        root.change_attributes(event_mask=X.NoEventMask)
        connection.sync()
        while connection.pending_events():
            connection.next_event()
