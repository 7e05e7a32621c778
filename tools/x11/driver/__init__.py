"""The end-to-end driver of Sumora: the only road from the end-to-end scripts,
the monkey and the screenshot tool to the X server and the accessibility bus
(AT-SPI). It runs the sessions the program is used in, tells its windows
apart, finds, acts on and reads its controls by name as an assistive tool and
a person's mouse meet them, types, reads the clipboard and takes pictures.
None of its callers knows where a control lies or how a window is found.

Run `python3 tools/x11/driver --help`, or `... COMMAND --help`, for the
commands. Python scripts import the package and call the same functions,
one module per concern: session, layout, x11 (windows), screen, inputs
(keyboard, pointer, clipboard), atspi, controls and cli.

The windows are told apart by what the program itself says of them: the
output of its control_places program (--places FILE), which gives each
window's title and size and each control's place in the calculator window.

Its own tests, a case or a few per module against a real X server, are
tests/e2e/driver_test.py (CTest's e2e_driver).
"""
from .atspi import (ROLES, act, application, bus_timeouts, checked, extents, fill, find, focused, lookup,
                    message_box, on_bus, press, role, showing, text_of, within)
from .base import Failure, run, wait_until
from .controls import click, place
from .inputs import (click_at, clipboard, key, key_down, key_up, move_pointer, offer_clipboard, selection,
                     type_text)
from .layout import KINDS, Layout
from .screen import INK, MARK, ink, ink_columns, ink_rows, non_white, screenshot
from .session import ended, in_dbus_session, stop, wait_end, wayland_session, x_session
from .x11 import (MOTIF_DECORATIONS, MOTIF_FUNCTIONS, above, activate, active_window, answers, class_of,
                  close_window, frame_extents, frame_of, geometry, managed, move_window, program_windows,
                  shown_windows, stacking, start_mapped, title_of, wait_window, window, windows, x_connection,
                  x_state, x_window)



__all__ = ["ROLES", "act", "application", "bus_timeouts", "checked", "extents", "fill", "find", "focused", "lookup",
           "message_box", "on_bus", "press", "role", "showing", "text_of", "within", "Failure", "run", "wait_until",
           "click", "place", "click_at", "clipboard", "key", "key_down", "key_up", "move_pointer", "offer_clipboard",
           "selection", "type_text", "KINDS", "Layout", "INK", "MARK", "ink", "ink_columns", "ink_rows", "non_white",
           "screenshot", "ended", "in_dbus_session", "stop", "wait_end", "wayland_session", "x_session",
           "MOTIF_DECORATIONS", "MOTIF_FUNCTIONS", "above", "activate", "active_window", "answers", "class_of",
           "close_window", "frame_extents", "frame_of", "geometry", "managed", "move_window", "program_windows",
           "shown_windows", "stacking", "start_mapped", "title_of", "wait_window", "window", "windows",
           "x_connection", "x_state", "x_window"]
