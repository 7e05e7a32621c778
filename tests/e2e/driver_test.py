#!/usr/bin/python3
"""The driver's own tests: a short case for each of its modules, against a
real X server with a window manager (Xvfb with openbox, in a session the
driver starts), small real windows (driver_test_window.py) and, where a
module reads the accessibility bus, the real program on it.
  driver_test.py SUMORA [unittest's options and test names]
for example `driver_test.py build/release/ui/sumora X11Test`."""
import json
import os
import select
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

HERE = os.path.dirname(os.path.realpath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "tools", "x11")
sys.path.insert(0, TOOLS)

import driver  # noqa: E402
from driver import Failure  # noqa: E402
from driver.session import window_manager_ready  # noqa: E402

PYTHON = "/usr/bin/python3"  # the Debian one, which has python3-xlib and pyatspi
WINDOW = os.path.join(HERE, "driver_test_window.py")
DRIVER = os.path.join(TOOLS, "driver")
SUMORA = None  # the program, from the command line

# A small program's places, as control_places writes them: its calculator
# has a menu bar above its 200 x 100 content; "p" names both a caption and
# a field, and the first field takes another name while F is chosen.
PLACES = {
    "windows": [
        {"name": "MainWnd", "title": "Calc", "size": [200, 100], "belowMenuBar": True},
        {"name": "SplashWnd", "title": "", "size": [120, 80], "belowMenuBar": False},
        {"name": "Qwindow", "title": "Info", "size": [150, 90], "belowMenuBar": False},
    ],
    "controls": [
        {"id": "pText", "name": "p", "label": True, "rect": [5, 5, 10, 10]},
        {"id": "pEdit", "name": "p", "label": False, "rect": [20, 30, 40, 12]},
        {"id": "df1Edit", "name": "Degrees", "nameWithF": "Numerator degrees", "label": False,
         "rect": [20, 50, 40, 12]},
    ],
}
MENU_BAR = 25  # the height the calculator's windows here give their menu bar


class Window:
    """A window of driver_test_window.py, as a program's: started, read from
    and ended."""

    def __init__(self, title, width, height, *options):
        self.process = subprocess.Popen([PYTHON, WINDOW, title, str(width), str(height), *options],
                                        stdout=subprocess.PIPE)
        self.pid = self.process.pid
        self.printed = b""
        self.id = self.expect("window ").split()[1]

    def expect(self, start, timeout=10):
        """The next line it prints, which must start so."""
        deadline = time.monotonic() + timeout
        while b"\n" not in self.printed:
            pipe = self.process.stdout.fileno()
            more = select.select([pipe], [], [], max(0, deadline - time.monotonic()))[0] and os.read(pipe, 4096)
            if not more:
                raise AssertionError(f"the window printed no {start}... within {timeout} s")
            self.printed += more
        line, self.printed = self.printed.split(b"\n", 1)
        line = line.decode()
        if not line.startswith(start):
            raise AssertionError(f"the window printed {line!r}, not {start}...")
        return line

    def geometry(self):
        return driver.geometry(self.id)

    def end(self):
        if self.process.poll() is None:
            os.kill(self.pid, signal.SIGCONT)
            self.process.kill()
        self.process.wait()
        self.process.stdout.close()


class WithWindows(unittest.TestCase):
    def window(self, title, width, height, *options):
        window = Window(title, width, height, *options)
        self.addCleanup(window.end)
        return window

    def places(self):
        path = os.path.join(self.enterContext(tempfile.TemporaryDirectory()), "places.json")
        with open(path, "w") as out:
            json.dump(PLACES, out)
        return path


class X11Test(WithWindows):
    def test_finds_the_program_s_windows_and_tells_them_apart(self):
        info = self.window("Info", 150, 90)
        menu = self.window("", 60, 40, "--override")
        self.assertEqual(driver.program_windows(pid=info.pid), {info.id: (info.geometry(), True)})
        self.assertEqual(info.geometry()[2:], (150, 90))
        by_class = driver.program_windows(classname="^driver-test$")
        self.assertEqual({wid: managed for wid, (_, managed) in by_class.items()}, {info.id: True, menu.id: False})
        layout = driver.Layout(self.places())
        self.assertEqual(sorted((wid, kind) for wid, kind, _ in driver.windows(layout, classname="^driver-test$")),
                         sorted([(info.id, "information"), (menu.id, "other")]))
        self.assertEqual(driver.wait_window(layout, "information", pid=info.pid, timeout=2), info.id)
        self.assertIsNone(driver.window(layout, "splash", pid=info.pid))
        self.assertEqual((driver.title_of(info.id), driver.class_of(info.id)), ("Info", ("driver-test", "DriverTest")))
        self.assertEqual((driver.managed(info.id), driver.managed(menu.id)), (True, False))

    def test_raises_stacks_and_asks_whether_the_owner_answers(self):
        first, second = self.window("first", 100, 80), self.window("second", 100, 80)
        self.assertTrue(driver.activate(first.id))
        self.assertEqual(driver.active_window(), first.id)
        self.assertTrue(driver.above(first.id, second.id))
        self.assertTrue(driver.activate(second.id))
        self.assertTrue(driver.above(second.id, first.id))
        self.assertFalse(driver.above(first.id, second.id))
        self.assertTrue(driver.answers(first.id, 2))
        os.kill(first.pid, signal.SIGSTOP)  # hung: its loop takes no message
        self.assertFalse(driver.answers(first.id, 0.5))
        os.kill(first.pid, signal.SIGCONT)
        self.assertTrue(driver.answers(first.id, 2))

    def test_moves_frames_and_closes_a_window(self):
        hinted = self.window("hinted", 100, 80, "--motif", "0x24", "0x0a")
        plain = self.window("plain", 100, 80)
        self.assertEqual(driver.frame_of(hinted.id), {"functions": ["move", "close"],
                                                       "decorations": ["border", "title"]})
        self.assertIsNone(driver.frame_of(plain.id))
        self.assertGreater(driver.frame_extents(plain.id)[2], 0, "openbox's title bar lies above the window")
        left, _, top, _ = driver.frame_extents(plain.id)
        for x, y in ((100, 120), (160, 150)):  # the frame's corner goes there
            self.assertTrue(driver.move_window(plain.id, x, y), f"moved to {x}, {y}")
            self.assertEqual(plain.geometry(), (x + left, y + top, 100, 80))
        driver.close_window(plain.id)
        plain.expect("closed")
        self.assertEqual(plain.process.wait(timeout=5), 0)
        self.assertIsNone(driver.geometry(plain.id), "a window gone has no place")
        self.assertEqual(driver.title_of(plain.id), "")

    def test_start_mapped_times_the_map_and_fails_a_program_that_maps_nothing(self):
        if in_a_nested_session_without_a_window_manager(self):
            return
        process, times = driver.start_mapped([PYTHON, WINDOW, "timed", "80", "60"])
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        self.assertEqual(len(times), 1)
        self.assertLess(times[0], 15)
        with self.assertRaisesRegex(Failure, "mapped 0 of 1 windows before it ended"):
            driver.start_mapped(["true"])

    def test_x_state_tells_the_server_the_selections_and_the_windows(self):
        menu = self.window("a menu", 60, 40, "--override")
        lines = driver.x_state()
        self.assertRegex(lines[0], r"^X server :\d+(\.\d+)? answers$")
        for selection in ("CLIPBOARD", "PRIMARY", "CLIPBOARD_MANAGER"):
            self.assertTrue(any(line.startswith(f"{selection} owned by ") for line in lines), selection)
        self.assertIn(f"window {hex(int(menu.id))} 'a menu' {menu.geometry()}", lines)


def in_a_nested_session_without_a_window_manager(test):
    """Runs the test again in a session of its own without a window manager,
    as the start-up benchmarks run (a window manager maps its frame, not the
    program's window): whether it was run there, and passed."""
    if not window_manager_ready(os.environ["DISPLAY"]):
        return False
    name = f"{type(test).__name__}.{test._testMethodName}"
    done = subprocess.run([PYTHON, DRIVER, "session", "x", "--", PYTHON, os.path.realpath(__file__), SUMORA, name],
                          capture_output=True, text=True, timeout=60)
    test.assertEqual(done.returncode, 0, f"{name} in a session without a window manager:\n{done.stderr}")
    return True


class InputsTest(WithWindows):
    def test_keys_and_typing_reach_the_focused_window(self):
        window = self.window("keys", 100, 80)
        self.assertTrue(driver.activate(window.id))
        driver.type_text("a1", delay=10)
        self.assertEqual([window.expect("key"), window.expect("key")], ["key a", "key 1"])
        driver.key("Return")
        window.expect("key Return")
        driver.key_down("shift")
        driver.key_up("shift")
        window.expect("key Shift_L")
        driver.type_text("-4", delay=10)  # a text that starts with "-" is typed, not read as an option
        self.assertEqual([window.expect("key"), window.expect("key")], ["key minus", "key 4"])

    def test_the_pointer_moves_and_clicks_where_it_is_told(self):
        window = self.window("pointer", 100, 80)
        x, y, _, _ = window.geometry()
        driver.move_pointer(x + 7, y + 9)
        pointer = driver.x_connection().screen().root.query_pointer()
        self.assertEqual((pointer.root_x, pointer.root_y), (x + 7, y + 9))
        driver.click_at(x + 10, y + 20, button=3)
        self.assertEqual(window.expect("button"), "button 3 10 20")

    def test_a_clipboard_offered_is_read_back_until_its_owners_end(self):
        path = os.path.join(self.enterContext(tempfile.TemporaryDirectory()), "offered")
        with open(path, "w", encoding="utf-8") as out:
            out.write("2.5 \u00fc")
        owners = driver.offer_clipboard("UTF8_STRING", path)
        self.addCleanup(end, owners)
        self.assertEqual(driver.clipboard(), "2.5 \u00fc")
        self.assertEqual(driver.selection("primary", "UTF8_STRING"), "2.5 \u00fc".encode())
        end(owners)
        driver.wait_until(lambda: driver.clipboard() == "", "nobody offers the clipboard")
        self.assertIsNone(driver.selection("primary", "UTF8_STRING"))
        with self.assertRaises(FileNotFoundError):
            driver.offer_clipboard("UTF8_STRING", path + ".missing")
        self.assertEqual(children(), [], "no owner is started for a file that cannot be read")


class ScreenTest(WithWindows):
    def test_tells_ink_and_marks_from_white(self):
        window = self.window("marks", 100, 80)
        self.assertTrue(driver.activate(window.id))
        x, y, _, _ = window.geometry()
        # The window: white, a black mark at 50,20 (30 x 5), a grey one at 50,40.
        self.assertEqual(driver.non_white(x + 50, y + 20, 30, 5), 150)
        self.assertEqual(driver.non_white(x + 5, y + 50, 20, 20), 0)
        self.assertEqual(driver.ink_columns(x, y + 15, 100, 40), list(range(50, 80)))
        self.assertEqual(driver.ink_rows(x + 45, y, 40, 60), list(range(20, 25)), "grey is no ink")
        self.assertEqual(driver.ink_rows(x + 45, y, 40, 60, driver.MARK), list(range(20, 25)) + list(range(40, 45)))
        # A part that reaches past the screen's edge counts from where it
        # starts, holding no ink off the screen.
        corner = driver.ink(0, 0, 30, 20, driver.MARK)
        self.assertTrue(any(any(row) for row in corner), "something is drawn in the corner")
        self.assertEqual(driver.ink(-10, -5, 40, 25, driver.MARK), [[False] * 40] * 5 + [[False] * 10 + row
                                                                                    for row in corner])
        self.assertEqual(driver.ink(-20, 0, 10, 3), [[False] * 10] * 3)


class LayoutTest(WithWindows):
    def test_tells_kinds_of_window_by_title_and_size(self):
        layout = driver.Layout(self.places())
        cases = [  # (width, height), title, managed: kind
            ((200, 125), "Calc", True, "calculator"),     # content below a menu bar
            ((200, 100), "Calc", True, "message-box"),    # the program's title, not the calculator's size
            ((300, 100), "Calc", True, "message-box"),
            ((120, 80), "anything", True, "splash"),      # untitled: told by its size alone
            ((150, 90), "Info", True, "information"),
            ((150, 90), "Other", True, "other"),
            ((200, 125), "Calc", False, "other"),         # a menu: the window manager does not manage it
        ]
        for size, title, managed, kind in cases:
            with self.subTest(size=size, title=title, managed=managed):
                self.assertEqual(layout.kind_of((0, 0, *size), title, managed), kind)
        self.assertEqual((layout.name_of("pEdit"), layout.names_of("df1Edit")),
                         ("p", ["Degrees", "Numerator degrees"]))

    def test_places_controls_in_a_real_calculator_window(self):
        layout = driver.Layout(self.places())
        calculator = self.window("Calc", 200, 100 + MENU_BAR)
        x, y, _, _ = calculator.geometry()
        self.assertEqual(layout.content_on_screen(calculator.id), (x, y + MENU_BAR))
        for name in ("p", "pEdit"):  # the field, not the caption of the same name
            with self.subTest(name=name):
                self.assertEqual(layout.place(name, calculator.id), (x + 20, y + MENU_BAR + 30, 40, 12))
        self.assertEqual(layout.place("Numerator degrees", calculator.id), layout.place("df1Edit", calculator.id))
        self.assertEqual(layout.open_spot(calculator.id), (x + 20, y + MENU_BAR, 20, 20))
        with self.assertRaisesRegex(Failure, "no control named 'nothing'"):
            layout.place("nothing", calculator.id)


class ControlsTest(WithWindows):
    def test_places_and_clicks_a_control_by_the_layout(self):
        layout = driver.Layout(self.places())
        calculator = self.window("Calc", 200, 100 + MENU_BAR)
        x, y, _, _ = calculator.geometry()
        self.assertEqual(driver.place("Degrees", layout, calculator.id), (x + 20, y + MENU_BAR + 50, 40, 12))
        driver.click("p", layout=layout, wid=calculator.id)
        self.assertEqual(calculator.expect("button"), f"button 1 40 {MENU_BAR + 36}")  # the field's middle


class AtspiTest(unittest.TestCase):
    """The real program on the accessibility bus: its controls found, acted
    on, filled and read by name, its message box read, and Quit pressed."""

    def test_finds_acts_on_and_reads_the_program_s_controls(self):
        program = subprocess.Popen([SUMORA], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(program.wait)
        self.addCleanup(lambda: program.poll() is None and program.kill())
        driver.bus_timeouts(2000, 15000)
        self.assertEqual(driver.application().name.lower(), "sumora")
        calculate = driver.find("Calculate", "push button", timeout=15)
        self.assertEqual(driver.lookup("p").getRole(), driver.role("text"), "a field before its caption")
        self.assertIsNone(driver.lookup("no such control"))
        self.assertEqual(driver.place("Calculate"), driver.extents(calculate))
        x, y, width, height = driver.extents(calculate)
        self.assertTrue(width > 0 and height > 0 and x >= 0 and y >= 0)

        radio = driver.find("t", "radio button")
        self.assertFalse(driver.checked(radio))
        self.assertIn(driver.act(radio, "toggle", "press", "click"), ("toggle", "press", "click"))
        driver.wait_until(lambda: driver.checked(radio), "t is checked")
        driver.fill("Degrees of freedom", "12")
        self.assertEqual(driver.text_of(driver.find("Degrees of freedom", "text")), "12")
        with self.assertRaisesRegex(Failure, "offers .*none of \\('no such action',\\)"):
            driver.act(calculate, "no such action")

        driver.act(calculate, "press", "click")  # no statistic: a message box
        box = driver.wait_until(driver.message_box, "a message box shows")
        self.assertTrue(any(label.name for label in driver.within(box, "label")), "the box says something")
        buttons = driver.within(box, "push button")
        self.assertTrue(buttons, "the box has a button")
        driver.act(buttons[0], "press", "click")
        driver.wait_until(lambda: driver.message_box() is None, "the message box goes")

        driver.press("Quit")
        self.assertEqual(program.wait(timeout=10), 0)
        driver.wait_until(lambda: driver.on_bus() is None, "the program leaves the bus")


def process_table():
    """{pid: (parent, command name, state)} of every process now; state Z is
    a process that has ended and waits for its parent to be told."""
    table = {}
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as stat:
                head, tail = stat.read().rsplit(")", 1)
        except (FileNotFoundError, ProcessLookupError):
            continue
        state, parent = tail.split()[:2]
        table[int(entry)] = (int(parent), head.split("(", 1)[1], state)
    return table


def running():
    """{pid: (parent, command name)} of every process now running."""
    return {pid: (parent, name) for pid, (parent, name, state) in process_table().items() if state != "Z"}


def children():
    """The command names of this process's children, ended ones not yet
    waited for among them."""
    return [name for parent, name, _ in process_table().values() if parent == os.getpid()]


class SessionTest(unittest.TestCase):
    def test_a_session_ends_everything_it_started(self):
        cases = [  # server and options, the servers it starts, what the program inside finds
            (["x", "--wm"], {"Xvfb", "openbox", "dbus-daemon"}, "$DISPLAY"),
            (["x"], {"Xvfb", "dbus-daemon"}, "$DISPLAY"),
            (["wayland"], {"weston", "dbus-daemon"}, "$WAYLAND_DISPLAY"),
        ]
        for options, servers, display in cases:
            with self.subTest(options=options):
                record = os.path.join(self.enterContext(tempfile.TemporaryDirectory()), "record")
                # Inside: the session's folder and display, then every process, then an exit code of its own.
                inside = (f'echo "$SUMORA_SESSION_WORK {display} $DBUS_SESSION_BUS_ADDRESS" > {record}; '
                          f"ps -eo pid=,ppid=,comm= >> {record}; exit 3")
                session = subprocess.Popen([PYTHON, DRIVER, "session", *options, "--", "sh", "-c", inside])
                self.assertEqual(session.wait(timeout=60), 3, "the program's exit code is the session's")
                with open(record) as lines:
                    work, shown, bus = lines.readline().split()
                    table = {int(pid): (int(parent), name)
                             for pid, parent, name in (line.rstrip("\n").split(None, 2) for line in lines)}
                self.assertTrue(shown and bus.startswith("unix:"), "a display and a bus inside")
                started = descendants(table, session.pid)
                self.assertLessEqual(servers, {name for name, _ in started.values()})
                now = running()
                left = {pid: name for pid, (name, _) in started.items() if pid in now and now[pid][1] == name}
                self.assertEqual(left, {}, "left running")
                self.assertFalse(os.path.exists(work), "the session's folder is removed")

    def test_ended_tells_a_process_that_ended(self):
        process = subprocess.Popen(["sleep", "30"])
        self.assertFalse(driver.ended(process.pid))
        with self.assertRaisesRegex(Failure, f"process {process.pid} ends"):
            driver.wait_end(process.pid, timeout=0.3)
        process.terminate()
        driver.wait_end(process.pid)  # a zombie its parent has not waited for has ended
        process.wait()
        self.assertTrue(driver.ended(process.pid))


def end(processes):
    for process in processes:
        process.kill()
        process.wait()


def descendants(table, root):
    """{pid: (command name, parent)} of the processes in table below root."""
    found, parents = {}, {root}
    while True:
        more = {pid: (name, parent) for pid, (parent, name) in table.items() if parent in parents and pid not in found}
        if not more:
            return found
        found.update(more)
        parents |= set(more)


class CliTest(WithWindows):
    def test_commands_print_and_exit_as_a_shell_script_needs(self):
        places = self.places()
        calculator = self.window("Calc", 200, 100 + MENU_BAR, "--motif", "0x24", "0x0a")
        other = self.window("Info", 150, 90)
        x, y, _, _ = calculator.geometry()
        wid, pid = calculator.id, str(calculator.pid)
        cases = [  # arguments, what it prints, exit code
            (["windows", "--pid", pid], f"{wid} calculator\n", 0),
            (["window", "information", "--pid", pid], "\n", 0),
            (["window", "information", "--pid", str(other.pid)], f"{other.id}\n", 0),
            (["window", "splash", "--pid", pid, "--wait", "0.2"],
             "FAIL: timed out waiting until the splash window shows\n", 1),
            (["place", "p", "--window", wid], f"{x + 20} {y + MENU_BAR + 30} 40 12\n", 0),
            (["wm-class", wid], "driver-test DriverTest\n", 0),
            (["frame", wid], "functions=move,close decorations=border,title\n", 0),
            (["frame", other.id], f"FAIL: window {other.id} has no Motif hints\n", 1),
            (["activate", wid], "", 0),
            (["above", wid, other.id], "", 0),
            (["above", other.id, wid], "", 1),
            (["blank", "--window", wid], "", 0),
        ]
        for arguments, printed, code in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(self.driver("--places", places, *arguments), (printed, code))
        self.assertEqual(self.driver("windows", "--pid", pid), ("FAIL: windows needs --places\n", 1))
        self.assertEqual(self.driver("session", "x"), ("FAIL: no program after --\n", 1))

        self.assertEqual(self.driver("--places", places, "click", "p", "--window", wid), ("", 0))
        self.assertEqual(calculator.expect("button"), f"button 1 40 {MENU_BAR + 36}")
        self.assertEqual(self.driver("key", "Return"), ("", 0))
        calculator.expect("key Return")
        self.assertEqual(self.driver("close-window", wid), ("", 0))
        calculator.expect("closed")

        usage, code = self.driver("--help")
        self.assertEqual(code, 0)
        for command in ("session", "windows", "window", "wait-end", "activate", "above", "wm-class", "frame",
                        "close-window", "screenshot", "key", "type", "clipboard", "place", "click", "click-window",
                        "drawn", "blank", "read", "press", "on-bus"):
            self.assertRegex(usage, rf"\n    {command}\s", f"--help names {command}")

    def driver(self, *arguments):
        """What the driver's command prints (its output, then its errors) and its exit code."""
        done = subprocess.run([PYTHON, DRIVER, *arguments], capture_output=True, text=True, timeout=30)
        return done.stdout + done.stderr, done.returncode


def main():
    global SUMORA
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        print(__doc__.split("\n  ", 1)[1], file=sys.stderr)
        return 2
    if not os.environ.get("SUMORA_SESSION_WORK"):
        # In a session of the driver's own, which ends with the tests.
        return subprocess.call([PYTHON, DRIVER, "session", "x", "--wm", "--", PYTHON, os.path.realpath(__file__),
                                os.path.realpath(sys.argv[1]), *sys.argv[2:]])
    SUMORA = sys.argv[1]
    # pyatspi calls parts of Atspi that are deprecated, and gi imports in its
    # own way: no finding of these tests. warnings=False keeps these filters
    # instead of unittest's, which would show every warning.
    warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
    warnings.filterwarnings("ignore", category=ImportWarning)
    run = unittest.main(argv=[sys.argv[0], *sys.argv[2:]], exit=False, warnings=False)
    return 0 if run.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
