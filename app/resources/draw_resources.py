#!/usr/bin/env python3
"""Draws the program's bitmap and icons and writes them beside this script.

Run by hand after changing a picture (python3 draw_resources.py); the files it
writes are committed, and the build only compiles them into the program.

Writes logo.bmp (94 x 48, 256 colours; drawn by the program with the colour
of its lower-left pixel left out), eimer.ico and sand.ico (the web-site and
about buttons, 32 x 32, 256 colours) and lirenno.ico (the windows' icon,
32 x 32 and 16 x 16, 256 colours). Pictures are canvases of RGB tuples, None
where the picture is transparent; shapes are tests on pixel centres.
"""

import math
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent

# The logo's transparent colour. No visible pixel may have it.
LOGO_KEY = (255, 0, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


# --- canvas and shapes ------------------------------------------------------

def new_canvas(width, height):
    return [[None] * width for _ in range(height)]


def paint(canvas, inside, colour):
    """Sets every pixel whose centre lies inside; colour is an RGB tuple or a
    function of the pixel's (x, y)."""
    for y, row in enumerate(canvas):
        for x in range(len(row)):
            if inside(x + 0.5, y + 0.5):
                row[x] = colour(x, y) if callable(colour) else colour


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        dx = max(x0 + radius - x, 0, x - (x1 - radius))
        dy = max(y0 + radius - y, 0, y - (y1 - radius))
        return dx * dx + dy * dy <= radius * radius
    return inside


def ellipse(cx, cy, rx, ry, degrees=0.0):
    cos_a = math.cos(math.radians(degrees))
    sin_a = math.sin(math.radians(degrees))

    def inside(x, y):
        u = (x - cx) * cos_a + (y - cy) * sin_a
        v = -(x - cx) * sin_a + (y - cy) * cos_a
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def either(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def both(*shapes):
    return lambda x, y: all(shape(x, y) for shape in shapes)


def without(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def rim(shape):
    """The one-pixel outer edge of a shape: its pixels with a 4-neighbour outside."""
    def inside(x, y):
        return shape(x, y) and not all(
            shape(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
    return inside


def shifted(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def mix(a, b, t):
    return tuple(round(p + (q - p) * t) for p, q in zip(a, b))


def vertical_gradient(top, bottom, y0, y1, steps):
    """Colour by row from top at y0 to bottom at y1 - 1, in a few flat bands
    so that the palette stays small and the bands stay clean."""
    def colour(_x, y):
        t = min(max((y - y0) / max(y1 - y0 - 1, 1), 0.0), 1.0)
        return mix(top, bottom, round(t * (steps - 1)) / (steps - 1))
    return colour


# --- pixel glyphs -----------------------------------------------------------

# Rows 0 to 14: capitals fill all 15 rows, small letters the lower 10.
GLYPHS = {
    "L": ["##", "##", "##", "##", "##", "##", "##", "##", "##", "##", "##", "##", "##",
          "#######", "#######"],
    "i": ["##", "##", "", "", "", "##", "##", "##", "##", "##", "##", "##", "##", "##", "##"],
    "r": [""] * 5 + ["##.###", "######", "###...", "##", "##", "##", "##", "##", "##", "##"],
    "e": [""] * 5 + [".#####.", "##...##", "##...##", "#######", "#######", "##", "##",
                     "##....#", "##...##", ".#####."],
    "n": [""] * 5 + ["##.###.", "#######", "###..##", "##...##", "##...##", "##...##",
                     "##...##", "##...##", "##...##", "##...##"],
    "o": [""] * 5 + [".#####.", "##...##", "##...##", "##...##", "##...##", "##...##",
                     "##...##", "##...##", "##...##", ".#####."],
}
GLYPH_GAP = 2


def glyph_width(letter):
    return max(len(row) for row in GLYPHS[letter])


def text_width(text):
    return sum(glyph_width(c) for c in text) + GLYPH_GAP * (len(text) - 1)


def pixel_cells(rows, left, top):
    return {(left + column, top + row_index)
            for row_index, row in enumerate(rows)
            for column, mark in enumerate(row) if mark == "#"}


def cells_shape(cells):
    return lambda px, py: (math.floor(px), math.floor(py)) in cells


def text_shape(text, left, top):
    cells = set()
    x = left
    for letter in text:
        cells |= pixel_cells(GLYPHS[letter], x, top)
        x += glyph_width(letter) + GLYPH_GAP
    return cells_shape(cells)


# --- the pictures -----------------------------------------------------------

def beamed_notes(left, top, scale):
    """Two eighth notes joined by a beam, in a box of about 20 x 30 units."""
    s = scale

    def at(x, y):
        return left + x * s, top + y * s

    heads = either(ellipse(*at(5.0, 26.0), 4.6 * s, 3.3 * s, -22),
                   ellipse(*at(16.0, 23.0), 4.6 * s, 3.3 * s, -22))
    stems = either(polygon([at(7.6, 25.0), at(9.6, 25.0), at(9.6, 4.4), at(7.6, 5.0)]),
                   polygon([at(18.6, 22.0), at(20.6, 22.0), at(20.6, 1.4), at(18.6, 2.0)]))
    beam = polygon([at(7.6, 4.0), at(20.6, 0.4), at(20.6, 5.4), at(7.6, 9.0)])
    return either(heads, stems, beam)


def draw_logo():
    width, height = 94, 48
    canvas = new_canvas(width, height)
    badge = rounded_rect(0, 0, width, height, 9)
    deep = (13, 74, 112)
    paint(canvas, badge, vertical_gradient((62, 145, 200), (16, 95, 141), 0, height, 12))
    # A gloss line under the top edge.
    paint(canvas, both(rounded_rect(2, 2, width - 2, height - 2, 7),
                       lambda x, y: y < 4), (120, 185, 228))
    paint(canvas, rim(badge), deep)

    notes = beamed_notes(6, 9, 1.0)
    paint(canvas, shifted(notes, 1, 1), deep)
    paint(canvas, notes, vertical_gradient((255, 224, 96), (240, 170, 20), 9, 40, 6))

    word = "Lirenno"
    text = text_shape(word, 32, 17)
    paint(canvas, shifted(text, 1, 1), deep)
    paint(canvas, text, WHITE)
    assert 32 + text_width(word) + 1 <= width - 3, "the word leaves the badge"
    return canvas


def draw_bucket():
    canvas = new_canvas(32, 32)
    steel = [(62, 80, 104), (96, 118, 144), (135, 158, 184), (176, 196, 216), (222, 232, 242)]
    outline = (38, 48, 64)

    def cylinder_shade(left, right):
        # Light from the upper left: brightest a third across, darkest at the edges.
        def colour(x, _y):
            t = (x + 0.5 - left) / (right - left)
            light = max(0.0, 1.0 - abs(t - 0.33) / 0.67)
            return steel[round(light * (len(steel) - 1))]
        return colour

    handle = without(ellipse(16, 12, 13.2, 11), ellipse(16, 12, 11.2, 9.2))
    paint(canvas, both(handle, lambda x, y: y < 12), outline)

    body = either(polygon([(4.0, 12.0), (28.0, 12.0), (24.5, 28.5), (7.5, 28.5)]),
                  ellipse(16, 28.2, 8.5, 2.6))
    paint(canvas, body, cylinder_shade(4, 28))
    # Two ribs round the body: the lower edges of wide flat ellipses.
    for y in (18.5, 23.5):
        rib = ellipse(16, y, 14, 2.4)
        paint(canvas, both(body, without(rib, shifted(rib, 0, -1.2))), steel[1])
    paint(canvas, rim(body), outline)

    top = ellipse(16, 12, 12.2, 4.5)
    opening = ellipse(16, 11.8, 10.0, 2.2)
    paint(canvas, top, cylinder_shade(3.8, 28.2))
    # Inside: the far wall catches some light above the dark bottom.
    paint(canvas, opening, (50, 62, 82))
    paint(canvas, both(opening, lambda x, y: y < 11.5), (96, 114, 138))
    paint(canvas, rim(top), outline)
    return canvas


def draw_hourglass():
    canvas = new_canvas(32, 32)
    wood, wood_light, wood_dark = (150, 92, 42), (196, 134, 70), (94, 56, 24)
    sand, sand_dark = (236, 190, 92), (196, 142, 52)
    glass, glass_edge = (214, 236, 246), (92, 132, 156)

    def half_width(y):
        # The bulbs' outline: wide near the plates, one pixel at the waist.
        d = min(abs(y - 16.0) / 10.0, 1.0)
        return 1.2 + 8.3 * math.sin(d * math.pi / 2) ** 1.4

    def bulbs(x, y):
        return 5.5 <= y <= 26.5 and abs(x - 16.0) <= half_width(y)

    paint(canvas, bulbs, glass)
    # Light falls on the glass along its left side.
    paint(canvas, both(bulbs, lambda x, y: x < 16 and abs(x - 16.0) > half_width(y) - 2.2
                       and abs(y - 16) > 3), WHITE)

    paint(canvas, both(bulbs, lambda x, y: 10.5 <= y < 16.5), sand)
    heap = both(bulbs, lambda x, y: y >= 20.5 + abs(x - 16.0) * 0.55)
    paint(canvas, heap, lambda x, _y: sand if x < 16 else sand_dark)
    paint(canvas, rim(bulbs), glass_edge)
    # The falling sand runs through the neck, over the glass's edge.
    paint(canvas, lambda x, y: 15 < x < 17 and 14 <= y < 21, sand)

    for post_x in (5.2, 24.6):
        paint(canvas, rounded_rect(post_x, 5, post_x + 2.2, 27, 1), wood_dark)
    for plate_y in (2, 26):
        plate = rounded_rect(3, plate_y, 29, plate_y + 4, 1.5)
        paint(canvas, plate, wood)
        paint(canvas, both(plate, lambda x, y, y0=plate_y: y < y0 + 1.5), wood_light)
        paint(canvas, rim(plate), wood_dark)
    return canvas


# The beamed notes drawn by hand for the small icon, where shapes blur.
SMALL_NOTES = [
    "......####",
    "...#######",
    "...####..#",
    "...#.....#",
    "...#.....#",
    "...#.....#",
    "...#.....#",
    "...#...###",
    ".###..####",
    "####..###.",
    "###.......",
]


def draw_app_icon(size):
    canvas = new_canvas(size, size)
    badge = rounded_rect(0, 0, size, size, size * 0.22)
    deep = (13, 74, 112)
    paint(canvas, badge, vertical_gradient((62, 145, 200), (16, 95, 141), 0, size, 8))
    paint(canvas, rim(badge), deep)
    if size < 32:
        paint(canvas, cells_shape(pixel_cells(SMALL_NOTES, 3, 3)), (255, 210, 60))
        return canvas
    # The notes' box spans about 20 x 29 units around (10.5, 15).
    scale = 0.8
    notes = beamed_notes(16 - 10.5 * scale, 16 - 15.0 * scale, scale)
    paint(canvas, shifted(notes, 1, 1), deep)
    paint(canvas, notes, (255, 210, 60))
    return canvas


# --- file formats -----------------------------------------------------------

def palette_of(canvas, first):
    """The canvas's colours after the colours in first, padded to 256 entries."""
    colours = list(first)
    for row in canvas:
        for pixel in row:
            if pixel is not None and pixel not in colours:
                colours.append(pixel)
    assert len(colours) <= 256, "more than 256 colours"
    return colours + [BLACK] * (256 - len(colours))


def palette_bytes(palette):
    return b"".join(bytes((b, g, r, 0)) for r, g, b in palette)


def index_rows(canvas, palette, clear):
    """8-bit pixel rows, bottom row first, each padded to four bytes."""
    rows = []
    for row in reversed(canvas):
        line = bytes(palette.index(clear if p is None else p) for p in row)
        rows.append(line + bytes(-len(line) % 4))
    return b"".join(rows)


def mask_rows(canvas):
    """1-bit AND mask, bottom row first: 1 where the screen shows through."""
    rows = []
    for row in reversed(canvas):
        bits = 0
        for p in row:
            bits = (bits << 1) | (p is None)
        bits <<= -len(row) % 8
        line = bits.to_bytes((len(row) + 7) // 8, "big")
        rows.append(line + bytes(-len(line) % 4))
    return b"".join(rows)


def info_header(width, height, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, image_size,
                       2835, 2835, 256, 0)


def write_bitmap(path, canvas, key):
    assert canvas[-1][0] is None, "the lower-left pixel must be background"
    assert all(p != key for row in canvas for p in row), "the key colour is in the picture"
    palette = palette_of(canvas, [key])
    pixels = index_rows(canvas, palette, key)
    offset = 14 + 40 + 1024
    data = (b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
            + info_header(len(canvas[0]), len(canvas), len(pixels))
            + palette_bytes(palette) + pixels)
    path.write_bytes(data)


def icon_image(canvas):
    # Transparent pixels are black in the colour part, so that the AND mask
    # leaves the screen untouched there.
    palette = palette_of(canvas, [BLACK])
    pixels = index_rows(canvas, palette, BLACK)
    mask = mask_rows(canvas)
    size = len(canvas)
    return (info_header(size, 2 * size, len(pixels) + len(mask))
            + palette_bytes(palette) + pixels + mask)


def write_icon(path, canvases):
    images = [icon_image(c) for c in canvases]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for canvas, image in zip(canvases, images):
        size = len(canvas)
        directory += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(image), offset)
        offset += len(image)
    path.write_bytes(directory + b"".join(images))


def main():
    write_bitmap(HERE / "logo.bmp", draw_logo(), LOGO_KEY)
    write_icon(HERE / "eimer.ico", [draw_bucket()])
    write_icon(HERE / "sand.ico", [draw_hourglass()])
    write_icon(HERE / "lirenno.ico", [draw_app_icon(32), draw_app_icon(16)])


if __name__ == "__main__":
    main()
