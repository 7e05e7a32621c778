#!/usr/bin/python3
"""Draws the program's pictures into resources/, each at 1x and 2x.

Needs Debian's python3-pil and fonts-dejavu-core (system Python: the
pictures are drawn once and committed, the build only copies them).
    tools/draw_pictures.py
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
SUPERSAMPLE = 4  # draw large, then shrink: smooth edges without a vector library

INK = (128, 0, 2, 255)        # the dark red of the credit lines
CURVE = (40, 60, 110, 255)    # slate blue
TAIL = (200, 0, 0, 150)       # the result's red, translucent


def canvas(width, height, scale):
    s = scale * SUPERSAMPLE
    return Image.new("RGBA", (width * s, height * s), (0, 0, 0, 0)), s


def finish(image, width, height, scale, name):
    image = image.resize((width * scale, height * scale), Image.LANCZOS)
    suffix = "" if scale == 1 else "@2x"
    image.save(os.path.join(OUT, f"{name}{suffix}.png"), optimize=True)


def title(width, height, scale, name, size):
    image, s = canvas(width, height, scale)
    draw = ImageDraw.Draw(image)
    font = ImageFont.truetype(SERIF_BOLD, size * s)
    text = "Sumora"
    box = draw.textbbox((0, 0), text, font=font)
    x = (width * s - (box[2] - box[0])) / 2 - box[0]
    y = (height * s - (box[3] - box[1])) / 2 - box[1]
    draw.text((x + s, y + s), text, font=font, fill=(0, 0, 0, 60))  # soft shadow
    draw.text((x, y), text, font=font, fill=INK)
    finish(image, width, height, scale, name)


def curve(width, height, scale):
    image, s = canvas(width, height, scale)
    draw = ImageDraw.Draw(image)
    base = (height - 6) * s
    top = 6 * s
    left, right = 4 * s, (width - 4) * s

    def point(z):
        x = left + (z + 3.5) / 7.0 * (right - left)
        y = base - (base - top) * math.exp(-z * z / 2)
        return (x, y)

    steps = [i / 50.0 for i in range(-175, 176)]
    # Shaded tails beyond +-1.96: the two-tailed 5 % region.
    for lo, hi in ((-3.5, -1.96), (1.96, 3.5)):
        zs = [z for z in steps if lo <= z <= hi]
        polygon = [point(lo)] + [point(z) for z in zs] + [point(hi), (point(hi)[0], base), (point(lo)[0], base)]
        draw.polygon(polygon, fill=TAIL)
    draw.line([point(z) for z in steps], fill=CURVE, width=2 * s, joint="curve")
    draw.line([(left, base), (right, base)], fill=CURVE, width=s)
    finish(image, width, height, scale, "Curve")


def question(width, height, scale):
    image, s = canvas(width, height, scale)
    draw = ImageDraw.Draw(image)
    r = min(width, height) / 2 - 2
    cx, cy = width / 2 * s, height / 2 * s
    draw.ellipse([cx - r * s + s, cy - r * s + 2 * s, cx + r * s + s, cy + r * s + 2 * s], fill=(0, 0, 0, 70))
    draw.ellipse([cx - r * s, cy - r * s, cx + r * s, cy + r * s], fill=(40, 60, 110, 255),
                 outline=(20, 30, 70, 255), width=s)
    font = ImageFont.truetype(BOLD, int(r * 1.5 * s))
    box = draw.textbbox((0, 0), "?", font=font)
    draw.text((cx - (box[0] + box[2]) / 2, cy - (box[1] + box[3]) / 2), "?", font=font, fill=(255, 255, 255, 255))
    finish(image, width, height, scale, "q36")


def main():
    os.makedirs(OUT, exist_ok=True)
    for scale in (1, 2):
        title(416, 48, scale, "SumoraTitle", 36)
        title(310, 44, scale, "SumoraSmTitle", 32)
        curve(110, 66, scale)
        question(30, 32, scale)


if __name__ == "__main__":
    main()
