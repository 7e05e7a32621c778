"""The keyboard, the pointer and the clipboard (X11)."""
import subprocess
import time

from .base import run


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
