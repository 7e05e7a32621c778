#!/usr/bin/python3
"""Draws the program's pictures into resources/, each at 1x and 2x, and its
icon: hicolor PNGs and an SVG in resources/icons/, and the Windows icon
(16, 32, 48 in 8-bit colour; 16, 32, 48, 256 in 32-bit) in resources/windows/.

Needs Debian's python3-pil and fonts-dejavu-core (system Python: the
pictures are drawn once and committed, the build only copies them).
The PNGs are then recompressed losslessly (same pixels, a quarter smaller)
with Debian's zopfli before they are committed:
    tools/draw_pictures.py
    for f in resources/*.png resources/icons/*.png; do zopflipng -y -m "$f" "$f"; done
"""
import io
import math
import os
import struct

from PIL import Image, ImageDraw, ImageFont

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
SUPERSAMPLE = 4  # draw large, then shrink: smooth edges without a vector library

INK = (128, 0, 2, 255)        # the titles' dark red, deeper than the credit lines'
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


ICON_TAIL_Z = 1.3  # tails shaded beyond this, wide enough to read at 16 pixels


def bell_points(size, inset, lo=-3.0, hi=3.0):
    """The icon's curve from z = lo to hi as points on a size x size square."""
    left, right = inset, size - inset
    base, top = size * 0.78, size * 0.22
    points = []
    for i in range(0, 121):
        z = lo + (hi - lo) * i / 120
        points.append((left + (z + 3.0) / 6.0 * (right - left), base - (base - top) * math.exp(-z * z / 2)))
    return points, base


def thick_line(draw, points, colour, width):
    """A polyline with round joints and ends."""
    draw.line(points, fill=colour, width=width)
    r = width / 2
    for x, y in points:
        draw.ellipse([x - r, y - r, x + r, y + r], fill=colour)


def icon_image(size):
    s = SUPERSAMPLE if size >= 32 else SUPERSAMPLE * 2
    big = size * s
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, big - 1, big - 1], radius=big * 0.2, fill=(255, 255, 255, 255),
                           outline=(40, 60, 110, 255), width=max(s, big // 24))
    inset = big * 0.12
    for lo, hi in ((-3.0, -ICON_TAIL_Z), (ICON_TAIL_Z, 3.0)):
        part, base = bell_points(big, inset, lo, hi)
        draw.polygon(part + [(part[-1][0], base), (part[0][0], base)], fill=(200, 0, 0, 255))
    points, base = bell_points(big, inset)
    thick_line(draw, [(points[0][0], base), (points[-1][0], base)], (40, 60, 110, 255), max(s, big // 28))
    thick_line(draw, points, (40, 60, 110, 255), max(s, big // 14))
    return image.resize((size, size), Image.LANCZOS)


def icon_svg():
    points, base = bell_points(256, 256 * 0.12)
    path = " ".join(f"{'M' if i == 0 else 'L'}{x:.1f},{y:.1f}" for i, (x, y) in enumerate(points))
    tails = []
    for lo, hi in ((-3.0, -ICON_TAIL_Z), (ICON_TAIL_Z, 3.0)):
        part, _ = bell_points(256, 256 * 0.12, lo, hi)
        d = " ".join(f"{'M' if i == 0 else 'L'}{x:.1f},{y:.1f}" for i, (x, y) in enumerate(part))
        tails.append(f'<path d="{d} L{part[-1][0]:.1f},{base:.1f} L{part[0][0]:.1f},{base:.1f} Z" fill="#c80000"/>')
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
        '  <rect x="5" y="5" width="246" height="246" rx="51" fill="#ffffff" stroke="#283c6e" stroke-width="10"/>\n'
        f'  {tails[0]}\n  {tails[1]}\n'
        f'  <path d="{path}" fill="none" stroke="#283c6e" stroke-width="18" stroke-linejoin="round" stroke-linecap="round"/>\n'
        f'  <path d="M{points[0][0]:.1f},{base:.1f} L{points[-1][0]:.1f},{base:.1f}" stroke="#283c6e" stroke-width="9" stroke-linecap="round"/>\n'
        '</svg>\n')


def ico_entry_8bit(image):
    """A BMP icon image with a 256-colour palette and a transparency mask."""
    size = image.width
    alpha = image.getchannel("A")
    paletted = image.convert("RGB").quantize(colors=256)
    palette = paletted.getpalette()[: 256 * 3]
    palette += [0] * (256 * 3 - len(palette))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0, 0, 0, 0, 256, 0)
    colours = b"".join(bytes((palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 0)) for i in range(256))
    pixels = paletted.load()
    row_bytes = (size + 3) // 4 * 4
    xor = b"".join(bytes(pixels[x, y] for x in range(size)) + b"\0" * (row_bytes - size)
                   for y in reversed(range(size)))
    return header + colours + xor + and_mask(alpha, size)


def ico_entry_32bit(image):
    size = image.width
    if size >= 256:
        buffer = io.BytesIO()
        image.save(buffer, format="PNG", optimize=True)
        return buffer.getvalue()
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = image.load()
    xor = b"".join(bytes((b, g, r, a)) for y in reversed(range(size)) for (r, g, b, a) in
                   (pixels[x, y] for x in range(size)))
    return header + xor + and_mask(image.getchannel("A"), size)


def and_mask(alpha, size):
    """1 bit a pixel, set where the pixel is transparent; rows padded to 4 bytes."""
    row_bytes = (size + 31) // 32 * 4
    rows = []
    for y in reversed(range(size)):
        bits = bytearray(row_bytes)
        for x in range(size):
            if alpha.getpixel((x, y)) < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(bits))
    return b"".join(rows)


def write_ico(path):
    entries = [(size, 8, ico_entry_8bit(icon_image(size))) for size in (16, 32, 48)]
    entries += [(size, 32, ico_entry_32bit(icon_image(size))) for size in (16, 32, 48, 256)]
    offset = 6 + 16 * len(entries)
    directory, data = b"", b""
    for size, bits, blob in entries:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, bits, len(blob), offset + len(data))
        data += blob
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, len(entries)) + directory + data)


def main():
    os.makedirs(OUT, exist_ok=True)
    for scale in (1, 2):
        title(416, 48, scale, "SumoraTitle", 36)
        title(310, 44, scale, "SumoraSmTitle", 32)
        curve(110, 66, scale)
        question(30, 32, scale)
    icons = os.path.join(OUT, "icons")
    os.makedirs(icons, exist_ok=True)
    for size in (16, 32, 48, 256):
        icon_image(size).save(os.path.join(icons, f"sumora-{size}.png"), optimize=True)
    with open(os.path.join(icons, "sumora.svg"), "w") as svg:
        svg.write(icon_svg())
    os.makedirs(os.path.join(OUT, "windows"), exist_ok=True)
    write_ico(os.path.join(OUT, "windows", "sumora.ico"))


if __name__ == "__main__":
    main()
