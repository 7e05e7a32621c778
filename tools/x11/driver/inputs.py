"""The keyboard, the pointer and the clipboard (X11)."""
import subprocess

from .base import Failure, run, wait_until


def key(*keys):
    run("xdotool", "key", *keys)


def key_down(name):
    run("xdotool", "keydown", name)


def key_up(name):
    run("xdotool", "keyup", name)


def type_text(text, delay=60):
    run("xdotool", "type", "--delay", str(delay), "--", text)  # a text may start with "-"


def click_at(x, y, button=1):
    run("xdotool", "mousemove", str(int(x)), str(int(y)), "click", str(button))


def move_pointer(x, y):
    run("xdotool", "mousemove", str(int(x)), str(int(y)))


def clipboard():
    """The clipboard's text, or "" when nobody offers text."""
    return subprocess.run(["timeout", "2", "xclip", "-o", "-selection", "clipboard"], capture_output=True,
                          text=True).stdout


def selection(name, kind):
    """What the selection (clipboard, primary) offers as that type, as bytes;
    None when nobody offers it."""
    read = subprocess.run(["timeout", "2", "xclip", "-o", "-selection", name, "-t", kind], capture_output=True)
    return read.stdout if read.returncode == 0 else None


def offer_clipboard(kind, path):
    """Offers the file's contents as the clipboard and the primary selection,
    of that MIME type, until the returned owners are killed; returns once
    both selections give them back."""
    selections = ("clipboard", "primary")
    with open(path, "rb") as offered:
        contents = offered.read()
    owners = [subprocess.Popen(["xclip", "-quiet", "-selection", name, "-t", kind, "-i", path],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
              for name in selections]

    def offered_by_both():
        if any(owner.poll() is not None for owner in owners):
            raise Failure(f"xclip could not offer {path}")
        return all(selection(name, kind) == contents for name in selections)
    try:
        wait_until(offered_by_both, f"the selections offer {path}", timeout=5, step=0.02)
    except BaseException:
        # An owner that offers while its caller fails would outlive the run.
        for owner in owners:
            owner.kill()
            owner.wait()
        raise
    return owners
