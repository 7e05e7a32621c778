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
    """The ink of that part of the screen: rows of booleans, one per pixel
    from x, y. A pixel off the screen holds none, so that a part reaching
    past an edge keeps its rows and columns where the caller counts them."""
    from Xlib import X
    screen = x_connection().screen()
    rows = [[False] * max(width, 0) for _ in range(max(height, 0))]
    left, top = max(x, 0), max(y, 0)
    right, bottom = min(x + width, screen.width_in_pixels), min(y + height, screen.height_in_pixels)
    if right <= left or bottom <= top:
        return rows
    shown = right - left
    data = screen.root.get_image(left, top, shown, bottom - top, X.ZPixmap, 0xFFFFFFFF).data
    # 32 bits per pixel, blue-green-red-unused: the depth-24 visual of Xvfb.
    for row in range(bottom - top):
        start = row * shown * 4
        rows[top - y + row][left - x:right - x] = [data[i] + data[i + 1] + data[i + 2] < below
                                                   for i in range(start, start + shown * 4, 4)]
    return rows


def ink_columns(x, y, width, height, below=INK):
    """The columns (from x) of that part of the screen that hold ink."""
    rows = ink(x, y, width, height, below)
    return [column for column in range(len(rows[0]) if rows else 0) if any(row[column] for row in rows)]


def ink_rows(x, y, width, height, below=INK):
    """The rows (from y) of that part of the screen that hold ink."""
    return [number for number, row in enumerate(ink(x, y, width, height, below)) if any(row)]
