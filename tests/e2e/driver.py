#!/usr/bin/python3
"""The end-to-end driver of Sumora: the only road from the end-to-end scripts,
the monkey and the screenshot tool to the X server and the accessibility bus
(AT-SPI). It runs the sessions the program is used in, tells its windows
apart, finds, acts on and reads its controls by name as an assistive tool and
a person's mouse meet them, types, reads the clipboard and takes pictures.
None of its callers knows where a control lies or how a window is found.

Run `driver.py --help`, or `driver.py COMMAND --help`, for the commands.
Python scripts import it and call the same functions.

The windows are told apart by what the program itself says of them: the
output of its control_places program (--places FILE), which gives each
window's title and size and each control's place in the calculator window.
"""
import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The driver's names for the program's windows, by their object names.
KINDS = {"MainWnd": "calculator", "SplashWnd": "splash", "Qwindow": "information"}


class Failure(Exception):
    """A check that failed; `ending` marks an end of the program that its
    report should explain."""

    def __init__(self, message, ending=False):
        super().__init__(message)
        self.ending = ending


def run(*command, check=True):
    return subprocess.run(command, check=check, capture_output=True, text=True).stdout


def wait_until(condition, what, timeout=5.0, step=0.1):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting until {what}")
        time.sleep(step)


# ----- sessions ---------------------------------------------------------
def x_session(window_manager, command):
    work = tempfile.mkdtemp()
    started = []
    try:
        display_file = os.path.join(work, "display")
        with open(display_file, "w") as out:
            # -noreset: the server outlives its last client, as runs connect again.
            started.append(subprocess.Popen(
                ["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                 "-noreset"], pass_fds=[out.fileno()], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_until(lambda: open(display_file).read().strip(), "Xvfb gives its display number")
        env = dict(os.environ, DISPLAY=":" + open(display_file).read().strip(), XDG_RUNTIME_DIR=work,
                   SUMORA_SESSION_WORK=work, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        env.pop("WAYLAND_DISPLAY", None)
        if window_manager:
            wm = ["openbox"]
            if window_manager == "without keys":
                # Its own settings without key bindings, so that no random key
                # closes, hides, moves or switches a window behind the program.
                rc = open("/etc/xdg/openbox/rc.xml").read()
                rc = re.sub(r"<keyboard>.*?</keyboard>", "<keyboard/>", rc, flags=re.S)
                with open(os.path.join(work, "openbox.xml"), "w") as out:
                    out.write(rc)
                wm += ["--config-file", os.path.join(work, "openbox.xml")]
            started.append(subprocess.Popen(wm, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            time.sleep(1)  # the window manager settles
        return in_dbus_session(command, env)
    finally:
        stop(started)
        shutil.rmtree(work, ignore_errors=True)


def wayland_session(command):
    work = tempfile.mkdtemp()
    os.chmod(work, 0o700)  # weston wants its runtime folder private
    started = []
    try:
        env = dict(os.environ, XDG_RUNTIME_DIR=work, SUMORA_SESSION_WORK=work, WAYLAND_DISPLAY="sumora-wayland",
                   QT_QPA_PLATFORM="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("DISPLAY", None)
        log = open(os.path.join(work, "weston.log"), "w")
        started.append(subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--socket=sumora-wayland", "--idle-time=0"],
            env=env, stdout=log, stderr=log))
        socket = os.path.join(work, "sumora-wayland")
        try:
            wait_until(lambda: os.path.exists(socket), "weston listens", timeout=10)
        except Failure:
            print("FAIL: weston did not start: " + open(log.name).read()[-500:])
            return 1
        return in_dbus_session(command, env)
    finally:
        stop(started)
        shutil.rmtree(work, ignore_errors=True)


def in_dbus_session(command, env):
    process = subprocess.Popen(["dbus-run-session", "--"] + command, env=env, stderr=subprocess.PIPE, text=True)
    for line in process.stderr:
        if not line.startswith("dbus-daemon"):
            sys.stderr.write(line)
    return process.wait()


def stop(processes):
    for process in reversed(processes):
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()


# ----- processes --------------------------------------------------------
def ended(pid):
    """Whether the process has ended: gone, or a zombie its parent has not
    yet waited for."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


def wait_end(pid=None, pattern=None, timeout=5.0):
    """Waits until the process, or every process whose command line matches
    the pattern, has ended."""
    if pid is not None:
        wait_until(lambda: ended(pid), f"process {pid} ends", timeout)
    else:
        wait_until(lambda: subprocess.run(["pgrep", "-f", pattern], capture_output=True).returncode == 1,
                   f"no process matches {pattern!r}", timeout)


# ----- what the program says of its windows and controls -----------------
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


# ----- windows (X11) ----------------------------------------------------
def shown_windows(pid=None, classname=None):
    """The program's shown top-level windows: {id: (x, y, width, height)}."""
    query = ["--pid", str(pid)] if pid else ["--classname", classname]
    found = {}
    for wid in run("xdotool", "search", "--onlyvisible", *query, check=False).split():
        rect = geometry(wid)
        if rect:
            found[wid] = rect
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


def activate(wid):
    """Raises the window and gives it the focus; whether it is then the
    active window."""
    run("timeout", "2", "xdotool", "windowactivate", "--sync", str(wid), check=False)
    return active_window() == str(wid)


def active_window():
    return run("xdotool", "getactivewindow", check=False).strip()


def move_window(wid, x, y):
    run("xdotool", "windowmove", "--sync", str(wid), str(x), str(y), check=False)


def close_window(wid):
    """Asks the window to close, as its frame's close button has the window
    manager ask it (WM_DELETE_WINDOW)."""
    from Xlib import X, protocol
    connection, x_win = x_window(wid)
    protocols, delete = connection.intern_atom("WM_PROTOCOLS"), connection.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=x_win, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    x_win.send_event(event, event_mask=X.NoEventMask)
    connection.flush()


_pings = 0


def answers(wid, timeout=2.0):
    """Whether the window's owner answers a ping (_NET_WM_PING, as a window
    manager sends it to tell a hung program) within the timeout. Wine
    answers from the thread that made the window, and only while that thread
    takes its messages: a window thread that hangs does not answer."""
    import select
    from Xlib import X, error, protocol
    global _pings
    _pings += 1
    connection, x_win = x_window(wid)
    root = connection.screen().root
    protocols, ping = connection.intern_atom("WM_PROTOCOLS"), connection.intern_atom("_NET_WM_PING")
    # The answer is the same message, sent to the root window.
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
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


def screenshot(wid, path):
    """The window with its frame, as a PNG file."""
    if subprocess.run(["import", "-window", str(wid), "-frame", path], capture_output=True).returncode != 0:
        run("import", "-window", str(wid), path)


def non_white(x, y, width, height):
    """How many pixels of that part of the screen are not white."""
    from Xlib import X
    image = x_connection().screen().root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    # 32 bits per pixel, blue-green-red-unused: the depth-24 visual of Xvfb.
    return sum(1 for i in range(0, len(image.data), 4) if image.data[i:i + 3] != b"\xff\xff\xff")


# ----- keyboard, pointer and clipboard (X11) ------------------------------
def key(*keys):
    run("xdotool", "key", *keys)


def type_text(text, delay=60):
    run("xdotool", "type", "--delay", str(delay), text)


def click_at(x, y, button=1):
    run("xdotool", "mousemove", str(int(x)), str(int(y)), "click", str(button))


def clipboard():
    """The clipboard's text, or "" when nobody offers text."""
    return subprocess.run(["timeout", "2", "xclip", "-o", "-selection", "clipboard"], capture_output=True,
                          text=True).stdout


def offer_clipboard(kind, path):
    """Offers the file's contents as the clipboard and the primary selection,
    of that MIME type, until the returned owners are killed."""
    owners = [subprocess.Popen(["xclip", "-quiet", "-selection", selection, "-t", kind, "-i", path],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
              for selection in ("clipboard", "primary")]
    time.sleep(0.05)
    return owners


# ----- the accessibility bus (AT-SPI) -----------------------------------
# Roles by the names the scripts use.
ROLES = {"text": "ROLE_TEXT", "push button": "ROLE_PUSH_BUTTON", "radio button": "ROLE_RADIO_BUTTON",
         "label": "ROLE_LABEL", "menu": "ROLE_MENU", "menu item": "ROLE_MENU_ITEM"}


def atspi():
    import pyatspi  # only where a bus is: not under Wine
    return pyatspi


def role(name):
    return None if name is None else getattr(atspi(), ROLES[name])


def bus_timeouts(milliseconds, startup_milliseconds):
    """How long a call over the bus waits for the program to answer."""
    atspi().setTimeout(milliseconds, startup_milliseconds)


def on_bus(name="sumora"):
    """The program of that name on the accessibility bus, or None."""
    return next((a for a in atspi().Registry.getDesktop(0) if a is not None and a.name.lower() == name), None)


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
    pyatspi = atspi()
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


def showing(accessible):
    return accessible.getState().contains(atspi().STATE_SHOWING)


def focused(accessible):
    return accessible.getState().contains(atspi().STATE_FOCUSED)


def checked(accessible):
    return accessible.getState().contains(atspi().STATE_CHECKED)


def extents(accessible):
    """Where the accessible lies on the screen: (x, y, width, height)."""
    return tuple(accessible.queryComponent().getExtents(atspi().DESKTOP_COORDS))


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


# ----- the command line ---------------------------------------------------
class Context:
    """What a command's handler gets besides its own options: the layout
    (--places) and the program after "--"."""

    def __init__(self, args, inner):
        self.args, self.inner = args, inner
        self._layout = Layout(args.places) if args.places else None

    def layout(self):
        if self._layout is None:
            raise Failure(f"{self.args.command} needs --places")
        return self._layout

    def placing(self):
        """The layout and calculator window to place controls by, or none (the bus)."""
        return (self.layout(), self.args.window) if self.args.window else (None, None)


# Each command's handler: it prints what the command prints and returns its
# exit code (None for 0), or raises Failure.
def do_session(args, context):
    if not context.inner:
        raise Failure("no program after --")
    if args.server == "wayland":
        return wayland_session(context.inner)
    return x_session("without keys" if args.wm_without_keys else "openbox" if args.wm else None, context.inner)


def do_windows(args, context):
    for wid, kind, _ in windows(context.layout(), args.pid, args.classname):
        print(wid, kind)


def do_window(args, context):
    if args.wait is None:
        print(window(context.layout(), args.kind, args.pid, args.classname) or "")
    else:
        print(wait_window(context.layout(), args.kind, args.pid, args.classname, args.wait, args.while_running))


def do_wait_end(args, context):
    wait_end(args.pid, args.pattern, args.timeout)


def do_activate(args, context):
    if not activate(args.id):
        raise Failure(f"window {args.id} did not become the active window ({active_window() or 'none'} is)")


def do_above(args, context):
    return 0 if above(args.upper, args.lower) else 1


def do_wm_class(args, context):
    print(" ".join(class_of(args.id)))


def do_frame(args, context):
    frame = frame_of(args.id)
    if frame is None:
        raise Failure(f"window {args.id} has no Motif hints")
    print(f"functions={','.join(frame['functions'])} decorations={','.join(frame['decorations'])}")


def do_close_window(args, context):
    close_window(args.id)


def do_screenshot(args, context):
    screenshot(args.id, args.file)


def do_key(args, context):
    key(*args.keys)


def do_type(args, context):
    type_text(args.text, args.delay)


def do_clipboard(args, context):
    sys.stdout.write(clipboard())


def do_place(args, context):
    print(*place(args.name, *context.placing()))


def do_click(args, context):
    click(args.name, 1, *context.placing())


def do_click_window(args, context):
    x, y, width, height = geometry(args.id)
    click_at(x + width // 2, y + height // 2)


def do_drawn(args, context):
    counts = {name: non_white(*place(name, *context.placing())) for name in args.names}
    print(" ".join(f"{name}: {count}" for name, count in counts.items()))
    return 0 if all(counts.values()) else 1


def do_blank(args, context):
    return 0 if non_white(*context.layout().open_spot(args.window)) == 0 else 1


def do_read(args, context):
    print(text_of(find(args.name, "text")))


def do_press(args, context):
    press(args.name)


def do_on_bus(args, context):
    application(args.program, timeout=20)


def commands():
    parser = argparse.ArgumentParser(prog="driver.py", description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--places", metavar="FILE", help="the output of control_places: the windows' titles and sizes "
                        "and the controls' places (needed to tell windows apart and to place controls without the bus)")
    sub = parser.add_subparsers(dest="command", required=True, metavar="COMMAND")

    def command(name, handler, help_text):
        subparser = sub.add_parser(name, help=help_text, description=help_text)
        subparser.set_defaults(func=handler)
        return subparser

    session = command("session", do_session, "runs the program after -- in a private display server (Xvfb, or a "
                      "headless weston compositor without input devices), D-Bus session and runtime folder, which it "
                      "finds in SUMORA_SESSION_WORK; everything started there ends with it")
    session.add_argument("server", choices=["x", "wayland"])
    manager = session.add_mutually_exclusive_group()
    manager.add_argument("--wm", action="store_true", help="with the openbox window manager (X only)")
    manager.add_argument("--wm-without-keys", action="store_true",
                         help="with openbox without key bindings, so that no random key closes, hides, moves or "
                              "switches a window behind the program (X only)")

    def program(subparser):
        which = subparser.add_mutually_exclusive_group(required=True)
        which.add_argument("--pid", type=int, help="the program's process")
        which.add_argument("--class", dest="classname", metavar="REGEX",
                           help="the program's window class (under Wine, where the process is Wine's)")

    listing = command("windows", do_windows, "prints the program's shown windows, one per line: ID KIND, where KIND "
                      "is calculator, splash, information, message-box or other")
    program(listing)
    one = command("window", do_window, "prints the program's shown window of that kind, or nothing")
    one.add_argument("kind", choices=["calculator", "splash", "information", "message-box"])
    program(one)
    one.add_argument("--wait", type=float, metavar="SECONDS", help="wait that long for it; fail if it does not show")
    one.add_argument("--while-running", type=int, metavar="PID", help="while waiting, fail at once if PID ends")
    end = command("wait-end", do_wait_end, "waits until a process has ended (or is a zombie waiting for its parent)")
    which = end.add_mutually_exclusive_group(required=True)
    which.add_argument("pid", type=int, nargs="?")
    which.add_argument("--pattern", metavar="REGEX", help="every process whose command line matches")
    end.add_argument("--timeout", type=float, default=5.0)

    command("activate", do_activate, "raises the window and gives it the focus; fails if it is not then the active "
            "window").add_argument("id")
    order = command("above", do_above, "succeeds if window UPPER stacks above window LOWER")
    order.add_argument("upper")
    order.add_argument("lower")
    command("wm-class", do_wm_class, "prints the window's WM_CLASS as instance and class").add_argument("id")
    command("frame", do_frame, "prints what the window's frame offers, from its Motif hints: functions=... "
            "decorations=...").add_argument("id")
    command("close-window", do_close_window, "closes the window as its close button does").add_argument("id")
    shot = command("screenshot", do_screenshot, "writes a PNG picture of the window with its frame")
    shot.add_argument("id")
    shot.add_argument("file")

    command("key", do_key, "presses keys, as xdotool names them (ctrl+q, Return)").add_argument("keys", nargs="+")
    typing = command("type", do_type, "types the text")
    typing.add_argument("text")
    typing.add_argument("--delay", type=int, default=60, metavar="MS", help="between keys (default 60)")
    command("clipboard", do_clipboard, "prints the clipboard's text")

    def placed(subparser):
        subparser.add_argument("--window", metavar="ID", help="place controls by the layout (--places) in this "
                               "calculator window instead of over the accessibility bus, which does not reach a "
                               "program under Wine; a name may then also be a control's id (Canvas1)")

    where = command("place", do_place, "prints where the named control lies on the screen: X Y WIDTH HEIGHT")
    where.add_argument("name")
    placed(where)
    clicking = command("click", do_click, "clicks the middle of the control of that name (accessible name or "
                       "caption)")
    clicking.add_argument("name")
    placed(clicking)
    command("click-window", do_click_window, "clicks the middle of a window (the splash has no controls)") \
        .add_argument("id")
    drawn = command("drawn", do_drawn, "fails if one of the named controls shows nothing but white")
    drawn.add_argument("names", nargs="+")
    placed(drawn)
    blank = command("blank", do_blank, "fails unless a spot of the calculator that no control covers is white")
    blank.add_argument("--window", metavar="ID", required=True, help="the calculator window")
    command("read", do_read, "prints the text of the named text field, over the bus").add_argument("name")
    command("press", do_press, "runs the action of the named menu item, over the bus").add_argument("name")
    command("on-bus", do_on_bus, "waits until the program (sumora, orca) is on the accessibility bus") \
        .add_argument("program")
    return parser


def main(argv):
    # What follows "--" is the program a session runs, not the driver's.
    inner = argv[argv.index("--") + 1:] if "--" in argv else []
    args = commands().parse_args(argv[:argv.index("--")] if "--" in argv else argv)
    context = Context(args, inner)
    try:
        return args.func(args, context) or 0
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
