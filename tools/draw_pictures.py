#!/usr/bin/python3
"""Draws the program's pictures into resources/, each at 1x and 2x, and its
icon: PNGs and an SVG in resources/icons/ (16, 32, 48 and 256 pixels, for the
desktop and the web page; 192, 512 and a maskable 512, which only the page's
manifest offers, for installing it), and the Windows icon (16, 32, 48 in
8-bit colour; 16, 32, 48, 256 in 32-bit) in resources/windows/.

Needs Debian's python3-pil and fonts-dejavu-core (system Python: the
pictures are drawn once and committed, the build only copies them).
The PNGs are then recompressed losslessly (same pixels, a quarter smaller)
with Debian's zopfli before they are committed:
    tools/draw_pictures.py
    for f in resources/*.png resources/icons/*.png; do zopflipng -y -m "$f" "$f"; done
`tools/draw_pictures.py --check` draws them all elsewhere and says which
committed file differs from what it draws.
"""
import glob
import io
import math
import os
import struct
import sys
import tempfile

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


def finish(image, width, height, scale, name, out):
    image = image.resize((width * scale, height * scale), Image.LANCZOS)
    suffix = "" if scale == 1 else "@2x"
    image.save(os.path.join(out, f"{name}{suffix}.png"), optimize=True)


def title(width, height, scale, name, size, out):
    image, s = canvas(width, height, scale)
    draw = ImageDraw.Draw(image)
    font = ImageFont.truetype(SERIF_BOLD, size * s)
    text = "Sumora"
    box = draw.textbbox((0, 0), text, font=font)
    x = (width * s - (box[2] - box[0])) / 2 - box[0]
    y = (height * s - (box[3] - box[1])) / 2 - box[1]
    draw.text((x + s, y + s), text, font=font, fill=(0, 0, 0, 60))  # soft shadow
    draw.text((x, y), text, font=font, fill=INK)
    finish(image, width, height, scale, name, out)


def curve(width, height, scale, out):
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
    finish(image, width, height, scale, "Curve", out)


def question(width, height, scale, out):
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
    finish(image, width, height, scale, "q36", out)


ICON_TAIL_Z = 1.3  # tails shaded beyond this, wide enough to read at 16 pixels


def bell_points(size, inset, lo=-3.0, hi=3.0, origin=(0, 0)):
    """The icon's curve from z = lo to hi as points on a size x size square
    whose top left corner is at origin."""
    left, right = origin[0] + inset, origin[0] + size - inset
    base, top = origin[1] + size * 0.78, origin[1] + size * 0.22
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


def draw_mark(draw, side, s, origin=(0, 0)):
    """The mark, the bell with its shaded tails on its base line, on a side x
    side square (supersampled s times) whose top left corner is at origin."""
    inset = side * 0.12
    for lo, hi in ((-3.0, -ICON_TAIL_Z), (ICON_TAIL_Z, 3.0)):
        part, base = bell_points(side, inset, lo, hi, origin)
        draw.polygon(part + [(part[-1][0], base), (part[0][0], base)], fill=(200, 0, 0, 255))
    points, base = bell_points(side, inset, origin=origin)
    thick_line(draw, [(points[0][0], base), (points[-1][0], base)], (40, 60, 110, 255), max(s, int(side) // 28))
    thick_line(draw, points, (40, 60, 110, 255), max(s, int(side) // 14))


def icon_image(size):
    s = SUPERSAMPLE if size >= 32 else SUPERSAMPLE * 2
    big = size * s
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, big - 1, big - 1], radius=big * 0.2, fill=(255, 255, 255, 255),
                           outline=(40, 60, 110, 255), width=max(s, big // 24))
    draw_mark(draw, big, s)
    return image.resize((size, size), Image.LANCZOS)


# The maskable icon: a launcher cuts it to a shape of its own (a circle, a
# squircle, a rounded square) and keeps at least the centre circle of 80 %
# of its width, so the mark sits wholly inside that circle on a background
# that fills the square; the tile's outline, which a mask would cut, is left
# out. The mark is raised by MASKABLE_RAISE of its side (centred by its
# outline it looks low, its weight being in its wide base), then scaled
# until its farthest point from the centre (a round end of the curve)
# reaches MASKABLE_REACH of the width, short of the circle's 0.4 by a margin
# for the smoothing of its edges.
MASKABLE_RAISE = 0.07
MASKABLE_REACH = 0.38
MASKABLE_BACKGROUND = (255, 255, 255, 255)


def mark_reach(raise_by):
    """How far from the centre the mark on a unit square, raised by raise_by,
    reaches: at its curve's ends or its peak, with the stroke's half width."""
    points, _ = bell_points(1.0, 0.12)
    half = 1 / 28
    x, y = points[0]
    ends = math.hypot(x - 0.5, y - raise_by - 0.5)
    peak = 0.5 + raise_by - min(y for _, y in points)
    return max(ends, peak) + half


def maskable_icon_image(size):
    s = SUPERSAMPLE
    big = size * s
    image = Image.new("RGBA", (big, big), MASKABLE_BACKGROUND)
    side = big * MASKABLE_REACH / mark_reach(MASKABLE_RAISE)
    origin = ((big - side) / 2, (big - side) / 2 - MASKABLE_RAISE * side)
    draw_mark(ImageDraw.Draw(image), side, s, origin)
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


def draw_all(out):
    os.makedirs(out, exist_ok=True)
    for scale in (1, 2):
        title(416, 48, scale, "SumoraTitle", 36, out)
        title(310, 44, scale, "SumoraSmTitle", 32, out)
        curve(110, 66, scale, out)
        question(30, 32, scale, out)
    icons = os.path.join(out, "icons")
    os.makedirs(icons, exist_ok=True)
    for size in (16, 32, 48, 192, 256, 512):
        icon_image(size).save(os.path.join(icons, f"sumora-{size}.png"), optimize=True)
    maskable_icon_image(512).save(os.path.join(icons, "sumora-maskable-512.png"), optimize=True)
    with open(os.path.join(icons, "sumora.svg"), "w") as svg:
        svg.write(icon_svg())
    os.makedirs(os.path.join(out, "windows"), exist_ok=True)
    write_ico(os.path.join(out, "windows", "sumora.ico"))


def check():
    """Draws everything anew elsewhere and compares: each committed PNG must
    hold the same pixels (its bytes are zopflipng's), the SVG and the ICO the
    same bytes, and no PNG may be committed that nothing draws."""
    faults = []
    with tempfile.TemporaryDirectory() as fresh:
        draw_all(fresh)
        drawn = sorted(os.path.relpath(os.path.join(folder, name), fresh)
                       for folder, _, names in os.walk(fresh) for name in names)
        committed = sorted(os.path.relpath(path, OUT) for pattern in ("*.png", "icons/*.png")
                           for path in glob.glob(os.path.join(OUT, pattern)))
        faults += [f"{name}: committed, but nothing draws it" for name in committed if name not in drawn]
        for name in drawn:
            ours = os.path.join(OUT, name)
            if not os.path.exists(ours):
                faults.append(f"{name}: drawn, but not committed")
            elif name.endswith(".png"):
                with Image.open(ours) as mine, Image.open(os.path.join(fresh, name)) as theirs:
                    if mine.size != theirs.size or mine.convert("RGBA").tobytes() != theirs.convert("RGBA").tobytes():
                        faults.append(f"{name}: its pixels are not what the script draws")
            else:
                with open(ours, "rb") as mine, open(os.path.join(fresh, name), "rb") as theirs:
                    if mine.read() != theirs.read():
                        faults.append(f"{name}: its bytes are not what the script writes")
    for fault in faults:
        print(fault, file=sys.stderr)
    print(f"{len(drawn)} files drawn: " + (f"{len(faults)} faults" if faults else "all as committed"))
    return 1 if faults else 0


def main():
    if sys.argv[1:] == ["--check"]:
        sys.exit(check())
    if sys.argv[1:]:
        sys.exit(f"usage: {sys.argv[0]} [--check]")
    draw_all(OUT)


if __name__ == "__main__":
    main()
