"""The clipboards the monkey offers the program, hostile ones among them.

A long text, Unicode digits and marks, HTML naming a file or a fifo, no text
at all: written once to files, and offered as the clipboard and the primary
selection by owners that offer one of them until it drops them."""
import os

import driver

PICTURE = os.path.realpath(os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..", "resources",
                                        "Curve.png"))


class Clipboard:
    def __init__(self, platform, work):
        self.work = work
        self.owners = []
        self.files = self.make_files(platform)

    def make_files(self, platform):
        """{name: (type, path)} of each clipboard offered."""
        fifo = os.path.join(self.work, "fifo")
        os.mkfifo(fifo)
        text = platform.TEXT_KIND
        contents = {
            "plain": (text, "2.5"),
            # Long, in lines: one unbroken 200,000-character word takes Qt's
            # text layout seconds per edit in any QTextEdit, which is not
            # what this looks for.
            "long": (text, ("1234567890 " * 7 + "\n") * 2500),
            "unicode digits and marks": (text, "\u200f\u0661\u0662\u200e\uff13.\u0664\u202e5\u202c"),
            "empty text": (text, ""),
            "html naming a file": ("text/html", f'<b>bold</b><img src="file://{PICTURE}">text'),
            "html naming a fifo": ("text/html", f'<p>x<img src="{fifo}">y</p>'),
            **platform.clipboards(PICTURE, fifo),
        }
        files = {}
        for name, (kind, text) in contents.items():
            files[name] = (kind, self.write(name.replace(" ", "_"), text))
        files["no text at all"] = ("image/png", PICTURE)
        return files

    def write(self, name, text):
        path = os.path.join(self.work, name)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
        return path

    def offer(self, name):
        """Offers the clipboard of that name, or none for "nobody"."""
        self.drop()
        if name != "nobody":
            self.owners = driver.offer_clipboard(*self.files[name])

    def offer_text(self, kind, name, text):
        """Offers a text of the monkey's own, written to the file name."""
        self.drop()
        self.owners = driver.offer_clipboard(kind, self.write(name, text))

    def drop(self):
        for owner in self.owners:
            owner.kill()
            owner.wait()
        self.owners = []
