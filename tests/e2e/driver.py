#!/usr/bin/python3
"""The end-to-end driver of Sumora: the sessions it runs in, its windows, and
its controls found, acted on and read by name, as an assistive tool and a
person's mouse meet them. Every end-to-end script, the monkey and the
screenshot tool go through it; none knows where a control lies.

  driver.py session x [--wm | --wm-without-keys] -- COMMAND [ARG...]
      runs COMMAND in a private X server (Xvfb), D-Bus session and runtime
      folder, with the openbox window manager if asked; everything started
      there ends with it. COMMAND finds the folder in SUMORA_SESSION_WORK.
  driver.py session wayland -- COMMAND [ARG...]
      the same in a headless weston compositor (no screen, no input devices).
  driver.py window KIND PID | window KIND --class CLASS
      prints the X id of the program's (or window class's) shown window of
      that kind (calculator, splash, information, other), or nothing.
  driver.py click NAME
      clicks the middle of the control named NAME (its accessible name or
      caption), where the accessibility bus places it on the screen.
  driver.py click-window ID      clicks the middle of a window (the splash has no controls)
  driver.py close-window ID      closes a window as its close button does
  driver.py read NAME            prints the text of the named text field
  driver.py press NAME           runs the action of the named menu item
  driver.py on-bus PROGRAM       waits until PROGRAM (sumora, orca) is on the accessibility bus
  driver.py drawn NAME...        exits 1 if one of the named controls shows nothing but white
  driver.py blank                exits 1 unless a spot of the calculator that no control covers is white
  driver.py calculate            every test through the accessibility bus alone

Under Wine no accessibility bus reaches the program: with SUMORA_PLACES
naming the output of the control_places program, a control's place in the
calculator window (the X id in SUMORA_WINDOW) comes from there, and a name
may also be a control's id (Canvas1).
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The windows, told apart by their sizes (the calculator's height includes
# its menu bar and differs between desktops).
WINDOWS = {"calculator": (600, None), "splash": (350, 200), "information": (475, 400)}


class Failure(Exception):
    pass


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


def kind_of(rect):
    for kind, (width, height) in WINDOWS.items():
        if rect[2] == width and height in (None, rect[3]):
            return kind
    return "other"


def window_and_place(kind, pid=None, classname=None):
    """The shown window of that kind and where it lies, or (None, None)."""
    for wid, rect in shown_windows(pid, classname).items():
        if kind_of(rect) == kind:
            return wid, rect
    return None, None


def window(kind, pid=None, classname=None):
    return window_and_place(kind, pid, classname)[0]


def geometry(wid):
    """Where the window lies on the screen: (x, y, width, height), or None."""
    info = run("xwininfo", "-id", str(wid), check=False)
    values = [re.search(pattern, info) for pattern in (r"Absolute upper-left X:\s+(-?\d+)",
                                                      r"Absolute upper-left Y:\s+(-?\d+)", r"Width: (\d+)",
                                                      r"Height: (\d+)")]
    return tuple(int(v.group(1)) for v in values) if all(values) else None


def close_window(wid):
    """Asks the window to close, as its frame's close button has the window
    manager ask it (WM_DELETE_WINDOW)."""
    from Xlib import X, display, protocol
    connection = display.Display()
    window = connection.create_resource_object("window", int(wid, 0))
    protocols, delete = connection.intern_atom("WM_PROTOCOLS"), connection.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    connection.flush()


def click_at(x, y, button=1):
    run("xdotool", "mousemove", str(int(x)), str(int(y)), "click", str(button))


# ----- the accessibility bus (AT-SPI) -----------------------------------
def atspi():
    import pyatspi  # only where a bus is: not under Wine
    return pyatspi


def application(name="sumora", timeout=15):
    """The program of that name on the accessibility bus, waiting for it."""
    pyatspi = atspi()

    def found():
        return next((a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name.lower() == name), None)
    return wait_until(found, f"{name} is on the accessibility bus", timeout, 0.2)


def find(name, role=None, timeout=10):
    """The accessible of that name in the calculator window (of that role, if
    given), waiting for it to appear."""
    return wait_until(lambda: lookup(name, role, application()), f"an accessible named {name!r} appears",
                      timeout, 0.2)


def lookup(name, role=None, app=None):
    """The accessible of that name in the calculator window, or None, without
    waiting. Without a role, a control comes before a caption of the same
    name ("p")."""
    pyatspi = atspi()
    if app is None:
        app = next((a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name.lower() == "sumora"), None)
        if app is None:
            return None
    frame = next((f for f in app if f is not None and f.name == "Sumora" and f.getRole() == pyatspi.ROLE_FRAME),
                 None)
    # Then the rest of the program: a menu that is open lies outside the frame.
    for scope in ([frame] if frame is not None else []) + [app]:
        found = pyatspi.findAllDescendants(scope, lambda a: a is not None and a.name == name and (
            role is None or a.getRole() == role))
        found.sort(key=lambda a: a.getRole() == pyatspi.ROLE_LABEL)
        if found:
            return found[0]
    return None


def showing(accessible):
    return accessible.getState().contains(atspi().STATE_SHOWING)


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


def fill(name, value):
    field = find(name, atspi().ROLE_TEXT)
    wait_until(lambda: showing(field), f"{name!r} shows")
    field.queryEditableText().setTextContents(value)
    wait_until(lambda: text_of(field) == value, f"{name!r} reads {value!r}")


def place(name):
    """Where the named control lies on the screen: (x, y, width, height)."""
    places = os.environ.get("SUMORA_PLACES")
    if places:
        return place_from_layout(name, places, os.environ["SUMORA_WINDOW"])
    accessible = find(name)
    wait_until(lambda: showing(accessible), f"{name!r} shows")
    return tuple(accessible.queryComponent().getExtents(atspi().DESKTOP_COORDS))


def layout_on_screen(places, wid):
    """The control places and the screen position of the calculator's
    content, which fills the window below its menu bar."""
    with open(places) as layout_file:
        layout = json.load(layout_file)
    x, y, width, height = geometry(wid)
    content_width, content_height = layout["content"]
    return layout, (x + width - content_width, y + height - content_height)


def place_from_layout(name, places, wid):
    layout, (ox, oy) = layout_on_screen(places, wid)
    # A control comes before a caption of the same name, as on the bus.
    for control in sorted(layout["controls"], key=lambda control: control["label"]):
        if name in (control["name"], control["id"]):
            cx, cy, cw, ch = control["rect"]
            return ox + cx, oy + cy, cw, ch
    raise Failure(f"no control named {name!r} in {places}")


def non_white(x, y, width, height):
    """How many pixels of that part of the screen are not white."""
    from Xlib import X, display
    image = display.Display().screen().root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    # 32 bits per pixel, blue-green-red-unused: the depth-24 visual of Xvfb.
    return sum(1 for i in range(0, len(image.data), 4) if image.data[i:i + 3] != b"\xff\xff\xff")


def open_spot(places, size=20):
    """A square of the calculator's content that no control covers, on the
    screen (needs the control places)."""
    layout, (ox, oy) = layout_on_screen(places, os.environ["SUMORA_WINDOW"])
    content_width, content_height = layout["content"]
    rects = [control["rect"] for control in layout["controls"]]
    for top in range(0, content_height - size, size):
        for left in range(0, content_width - size, size):
            if not any(left < x + w and x < left + size and top < y + h and y < top + size for x, y, w, h in rects):
                return ox + left, oy + top, size, size
    raise Failure("no open spot in the calculator window")


def click(name, button=1):
    x, y, width, height = place(name)
    click_at(x + width // 2, y + height // 2, button)


# ----- a whole calculation over AT-SPI alone -----------------------------
# Each test: radio caption, degrees of freedom, statistic, the written
# result, and whether "two-tailed" stands under it.
CASES = [
    ("Z", [], "1.96", ".0500", True),
    ("t", ["10"], "2.228", ".0500", True),
    ("F", ["10", "10"], "2.978", ".0500", False),
    ("Chi-Square", ["10"], "18.307", ".0500", False),
]
DF_FIELDS = ["Degrees of freedom", "Denominator degrees of freedom"]


def calculate():
    """Each test chosen by its radio button's action, the fields filled
    through the editable-text interface, Calculate pressed by its action,
    the result and the tail label read back, then File > Quit by its action.
    No keyboard or pointer is used."""
    pyatspi = atspi()
    calc = find("Calculate", pyatspi.ROLE_PUSH_BUTTON)
    result = find("p", pyatspi.ROLE_TEXT)
    tail = find("two-tailed", pyatspi.ROLE_LABEL)
    for caption, dfs, statistic, expected, two_tailed in CASES:
        radio = find(caption, pyatspi.ROLE_RADIO_BUTTON)
        used = act(radio, "toggle", "press", "click")
        wait_until(lambda: radio.getState().contains(pyatspi.STATE_CHECKED), f"{caption} is checked")
        for name, value in zip(DF_FIELDS, dfs):
            fill(name, value)
        fill("Value of the test statistic", statistic)
        act(calc, "press", "click")
        wait_until(lambda: showing(result) and text_of(result) == expected,
                   f"the {caption} result reads {expected} (it reads {text_of(result)!r})")
        if showing(tail) != two_tailed:
            raise Failure(f"{caption}: 'two-tailed' shown is {showing(tail)}, expected {two_tailed}")
        print(f"{caption} chosen by its {used!r} action: p {text_of(result)}"
              + (", two-tailed" if two_tailed else ""))
    act(find("Quit", pyatspi.ROLE_MENU_ITEM), "press", "click", "activate")
    print("File > Quit chosen by its action")


def main(argv):
    try:
        if argv[:2] == ["session", "x"] and "--" in argv:
            options = argv[2:argv.index("--")]
            manager = {(): None, ("--wm",): "openbox", ("--wm-without-keys",): "without keys"}[tuple(options)]
            return x_session(manager, argv[argv.index("--") + 1:])
        if argv[:3] == ["session", "wayland", "--"]:
            return wayland_session(argv[3:])
        if argv[:1] == ["window"] and len(argv) == 3:
            print(window(argv[1], pid=argv[2]) or "")
        elif argv[:1] == ["window"] and len(argv) == 4 and argv[2] == "--class":
            print(window(argv[1], classname=argv[3]) or "")
        elif argv[:1] == ["drawn"] and len(argv) > 1:
            counts = {name: non_white(*place(name)) for name in argv[1:]}
            print(" ".join(f"{name}: {count}" for name, count in counts.items()))
            return 0 if all(counts.values()) else 1
        elif argv == ["blank"]:
            return 0 if non_white(*open_spot(os.environ["SUMORA_PLACES"])) == 0 else 1
        elif argv[:1] == ["click"] and len(argv) == 2:
            click(argv[1])
        elif argv[:1] == ["close-window"] and len(argv) == 2:
            close_window(argv[1])
        elif argv[:1] == ["click-window"] and len(argv) == 2:
            x, y, width, height = geometry(argv[1])
            click_at(x + width // 2, y + height // 2)
        elif argv[:1] == ["read"] and len(argv) == 2:
            print(text_of(find(argv[1], atspi().ROLE_TEXT)))
        elif argv[:1] == ["press"] and len(argv) == 2:
            act(find(argv[1], atspi().ROLE_MENU_ITEM), "press", "click", "activate")
        elif argv[:1] == ["on-bus"] and len(argv) == 2:
            application(argv[1], timeout=20)
        elif argv == ["calculate"]:
            calculate()
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
