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
