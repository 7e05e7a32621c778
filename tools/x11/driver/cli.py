"""The driver's command line: one command per function a shell script needs."""
import argparse
import sys

from .atspi import application, find, press, text_of
from .base import Failure
from .controls import click, place
from .inputs import clipboard, click_at, key, type_text
from .layout import Layout
from .screen import non_white, screenshot
from .session import wait_end, wayland_session, x_session
from .x11 import (above, activate, active_window, class_of, close_window, frame_of, geometry, wait_window,
                  window, windows)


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
    summary = sys.modules[__package__].__doc__.split("\n\n")[0]
    parser = argparse.ArgumentParser(prog="driver", description=summary,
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
