"""What the X server's screen shows: pictures of windows and of parts of
the screen."""
import subprocess

from .base import run
from .x11 import x_connection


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


# A pixel whose red, green and blue add up to less than INK is ink (black
# text, the caret); less than MARK, anything drawn on a white or light grey
# ground (a frame's grey line, a disabled entry's grey text).
INK = 384
MARK = 700


def ink(x, y, width, height, below=INK):
    """The ink of that part of the screen: rows of booleans."""
    from Xlib import X
    screen = x_connection().screen()
    x, y = max(x, 0), max(y, 0)
    width, height = min(width, screen.width_in_pixels - x), min(height, screen.height_in_pixels - y)
    if width <= 0 or height <= 0:
        return []
    data = screen.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data
    # 32 bits per pixel, blue-green-red-unused: the depth-24 visual of Xvfb.
    return [[data[i] + data[i + 1] + data[i + 2] < below for i in range(row * width * 4, (row + 1) * width * 4, 4)]
            for row in range(height)]


def ink_columns(x, y, width, height, below=INK):
    """The columns (from x) of that part of the screen that hold ink."""
    rows = ink(x, y, width, height, below)
    return [column for column in range(len(rows[0]) if rows else 0) if any(row[column] for row in rows)]


def ink_rows(x, y, width, height, below=INK):
    """The rows (from y) of that part of the screen that hold ink."""
    return [number for number, row in enumerate(ink(x, y, width, height, below)) if any(row)]
