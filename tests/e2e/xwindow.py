#!/usr/bin/python3
"""Reads what an X window shows, for the runs under Wine, where no
accessibility bus reaches the program.

  xwindow.py drawn WINDOW_ID X,Y,W,H [X,Y,W,H ...]
      For each rectangle (in the window's own pixels), prints how many pixels
      are not white; exits 1 if a rectangle is all white.
  xwindow.py blank WINDOW_ID X,Y,W,H
      Exits 1 unless the rectangle is all white.
"""
import sys

from Xlib import X, display


def non_white(window, rect):
    x, y, w, h = (int(v) for v in rect.split(","))
    image = window.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    # 32 bits per pixel, blue-green-red-unused: the depth-24 visual of Xvfb.
    return sum(1 for i in range(0, len(data), 4) if data[i:i + 3] != b"\xff\xff\xff")


def main(mode, window_id, *rects):
    window = display.Display().create_resource_object("window", int(window_id, 0))
    counts = [non_white(window, rect) for rect in rects]
    print(" ".join(f"{rect}:{count}" for rect, count in zip(rects, counts)))
    if mode == "drawn":
        return 0 if all(counts) else 1
    if mode == "blank":
        return 0 if not any(counts) else 1
    sys.exit(__doc__)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
