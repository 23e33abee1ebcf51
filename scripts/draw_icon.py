#!/usr/bin/env python3
"""Draws Quillarbor's icon: an open book with a small tree growing from its gutter.

    scripts/draw_icon.py [OUT_DIR]        (default: res/icons beside this script)

Writes quillarbor-16.png and quillarbor-32.png as 4-bit indexed PNGs on the 16-colour palette
below (entry 0 is the transparent one), quillarbor-48/64/128.png as anti-aliased RGBA in the
same colours for the desktop's icon theme, and quillarbor.svg, the 128-pixel picture drawn with
the same shapes, for the theme's scalable size. The icons are committed, so the build never
runs this; run it again after changing the drawing. Only the standard library is used.

The picture is a list of filled shapes on a 32 x 32 canvas, painted in order. Each size is
rendered with SAMPLES x SAMPLES samples per pixel by scanline polygon filling. For the indexed
sizes every pixel takes the colour that covers most of its samples, so edges stay crisp and no
colour outside the palette appears; a pixel is transparent when most of its samples are.
Outlines are given in output pixels, so they stay one pixel wide at 16 and 32.
"""

import math
import os
import struct
import sys
import zlib

CANVAS = 32.0
SAMPLES = 6

TRANSPARENT = 0
PALETTE = [
    (0, 0, 0),  # 0 transparent
    (43, 29, 20),  # 1 outline
    (122, 31, 26),  # 2 cover
    (181, 54, 43),  # 3 spare
    (252, 248, 236),  # 4 page
    (233, 223, 193),  # 5 page, shaded
    (190, 176, 140),  # 6 page edges
    (130, 122, 106),  # 7 lines of text
    (94, 60, 31),  # 8 trunk
    (150, 103, 56),  # 9 trunk, lit
    (36, 92, 36),  # 10 leaves, dark
    (67, 140, 52),  # 11 leaves
    (128, 188, 64),  # 12 leaves, lit
    (196, 226, 112),  # 13 leaves, highlight
    (214, 160, 58),  # 14 ribbon
    (255, 255, 255),  # 15 spare
]
OUTLINE, COVER, PAGE, PAGE_SHADE, PAGE_EDGE, TEXT = 1, 2, 4, 5, 6, 7
TRUNK, TRUNK_LIT, LEAF_DARK, LEAF, LEAF_LIT, LEAF_SHINE, RIBBON = 8, 9, 10, 11, 12, 13, 14


# Shapes --------------------------------------------------------------------------------------
# A shape is (colour, polygon, min_size): a polygon in canvas units, drawn only at sizes of at
# least min_size pixels so that fine detail does not clutter the small icon.


def mirror(points):
    return [(CANVAS - x, y) for x, y in reversed(points)]


class Ellipse(list):
    """An ellipse as the polygon that the renderer fills, remembering its centre and radii so
    that the SVG can draw it as an ellipse."""

    def __init__(self, cx, cy, rx, ry, steps=48):
        super().__init__((cx + rx * math.cos(2 * math.pi * i / steps),
                          cy + ry * math.sin(2 * math.pi * i / steps)) for i in range(steps))
        self.centre, self.radii = (cx, cy), (rx, ry)


def ellipse(cx, cy, rx, ry):
    return Ellipse(cx, cy, rx, ry)


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def segment(a, b, width):
    """The rectangle of a straight stroke from a to b."""
    (x0, y0), (x1, y1) = a, b
    length = math.hypot(x1 - x0, y1 - y0) or 1.0
    nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


def stroke(points, width, closed=False):
    """A polyline of the given width with round joins, as a list of polygons."""
    pairs = list(zip(points, points[1:] + points[:1] if closed else points[1:]))
    parts = [segment(a, b, width) for a, b in pairs]
    parts += [circle(x, y, width / 2) for x, y in points]
    return parts


def expanded(polygon, line):
    """The polygon grown by line on every side: its fill together with a stroke of 2 * line."""
    return [polygon] + stroke(polygon, 2 * line, True)


def picture(px):
    """The shapes for an icon of px pixels; one output pixel is CANVAS / px canvas units.

    Every part is first drawn grown by the outline width in the outline colour, then all parts
    are filled, so one outline runs round the whole figure and inner edges show by colour.
    """
    unit = CANVAS / px
    line = unit * max(1.0, px / 40.0)
    band = max(unit, 1.0)  # page edges and cover show as bands at least one pixel wide

    def pages(drop):
        top = [(16, 20.6), (13, 18.6), (9, 17.8), (5, 18.0), (2.6, 18.8)]
        bottom = [(2.6, 26.4), (5, 25.7), (9, 25.6), (13, 26.6), (16, 28.4)]
        return top + [(x, y + drop) for x, y in bottom]

    page = pages(0)
    block = pages(band)
    # The cover reaches one band beyond the outer edge and two below the page.
    cover = [(16, 22.0), (2.6 - band, 19.8), (2.6 - band, 27.0 + 2 * band)] + \
        [(x, y + 2 * band) for x, y in page[6:]]
    trunk = [(14.6, 23.0), (15.3, 16.0), (15.2, 11.0), (16.9, 11.0), (16.8, 16.0), (17.6, 23.0)]
    branches = ([(16.0, 16.5), (13.0, 13.8), (11.6, 11.6)], [(16.0, 15.0), (19.2, 12.4)])
    crown = [(16.0, 7.4, 6.2), (10.6, 10.4, 4.4), (21.4, 10.4, 4.4), (12.0, 5.4, 4.0),
             (20.0, 5.4, 4.0)]
    if px >= 32:  # without the lowest disc the trunk still shows in the smallest icon
        crown.append((16.0, 11.4, 4.0))
    ribbon = [(22.0, 19.2), (23.6, 19.6), (23.6, 29.6), (22.8, 28.8), (22.0, 29.4)]
    gutter = [(16, 20.6), (14.4, 19.7), (14.4, 27.4), (16, 28.4)]

    shapes = []
    # The outline of the whole figure.
    for part in (cover, mirror(cover), block, mirror(block), trunk):
        shapes += [(OUTLINE, p, 0) for p in expanded(part, line)]
    for branch in branches:
        shapes += [(OUTLINE, p, 0) for p in stroke(branch, 1.4 + 2 * line)]
    shapes += [(OUTLINE, circle(x, y, r + line), 0) for x, y, r in crown]

    # Tree, then the book laid over the foot of the trunk.
    shapes.append((TRUNK, trunk, 0))
    shapes.append((TRUNK_LIT, [(15.6, 22.0), (16.1, 16.0), (16.0, 11.5), (16.5, 11.5),
                               (16.6, 16.0), (16.6, 22.0)], 48))
    for branch in branches:
        shapes += [(TRUNK, p, 0) for p in stroke(branch, 1.4)]
    shapes += [(LEAF_DARK, circle(x, y, r), 0) for x, y, r in crown]
    shapes += [(LEAF, circle(x - 0.6, y - 0.8, r - 1.2), 0) for x, y, r in crown]
    shapes += [(LEAF_LIT, circle(x - 1.2, y - 1.5, r * 0.45), 0) for x, y, r in crown]
    shapes += [(LEAF_SHINE, circle(x - 1.6, y - 2.0, r * 0.18), 48) for x, y, r in crown]

    for half in (cover, mirror(cover)):
        shapes.append((COVER, half, 0))
    for half in (block, mirror(block)):
        shapes.append((PAGE_EDGE, half, 0))
    for half in (page, mirror(page)):
        shapes.append((PAGE, half, 0))
    for half in (gutter, mirror(gutter)):
        shapes.append((PAGE_SHADE, half, 0))
    shapes += [(PAGE_EDGE, p, 48) for p in stroke([(16, 20.6), (16, 28.4)], line)]

    # Lines of text: bent like the pages in the large sizes; on whole pixel rows in the small
    # ones, where a bent line one pixel wide would break up.
    if px >= 48:
        rows = [[(4.4, y), (8.0, y - 0.6), (12.4, y + 0.2)] for y in (20.4, 22.0, 23.6, 25.2)]
        width = 0.7
    else:
        rows = [[(4.0, (y + 0.5) * unit), (12.0, (y + 0.5) * unit)]
                for y in ((21, 23, 25) if px >= 32 else (10, 12))]
        width = unit
    ink = TEXT if px >= 32 else PAGE_EDGE  # grey lines would drown the smallest pages
    for row in rows:
        for points in (row, mirror(row)):
            shapes += [(ink, p, 0) for p in stroke(points, width)]

    # Ribbon bookmark hanging from the right page.
    shapes += [(OUTLINE, p, 48) for p in expanded(ribbon, line)]
    shapes.append((RIBBON, ribbon, 48))
    return shapes


# Rendering ----------------------------------------------------------------------------------


def fill_polygon(grid, n, polygon, colour, scale):
    """Scanline fill (even-odd) of one polygon into the n x n sample grid."""
    pts = [(x * scale, y * scale) for x, y in polygon]
    ys = [y for _, y in pts]
    top, bottom = max(0, int(min(ys))), min(n - 1, int(max(ys)) + 1)
    edges = list(zip(pts, pts[1:] + pts[:1]))
    for row in range(top, bottom + 1):
        yc = row + 0.5
        xs = sorted(x0 + (yc - y0) * (x1 - x0) / (y1 - y0)
                    for (x0, y0), (x1, y1) in edges if (y0 <= yc) != (y1 <= yc))
        line = grid[row]
        for a, b in zip(xs[0::2], xs[1::2]):
            for col in range(max(0, math.ceil(a - 0.5)), min(n, math.ceil(b - 0.5))):
                line[col] = colour


def render(px):
    """Returns px rows of px palette indices per sample block, as lists of sample counts."""
    n = px * SAMPLES
    grid = [[TRANSPARENT] * n for _ in range(n)]
    for colour, polygon, min_size in picture(px):
        if px >= min_size:
            fill_polygon(grid, n, polygon, colour, n / CANVAS)
    pixels = []
    for y in range(px):
        row = []
        for x in range(px):
            counts = [0] * len(PALETTE)
            for sy in range(y * SAMPLES, (y + 1) * SAMPLES):
                for c in grid[sy][x * SAMPLES:(x + 1) * SAMPLES]:
                    counts[c] += 1
            row.append(counts)
        pixels.append(row)
    return pixels


def indexed(pixels):
    half = SAMPLES * SAMPLES / 2
    return [[TRANSPARENT if c[TRANSPARENT] > half else
             max(range(1, len(c)), key=lambda i: (c[i], -i)) for c in row] for row in pixels]


def rgba(pixels):
    rows = []
    for row in pixels:
        out = []
        for c in row:
            opaque = sum(c) - c[TRANSPARENT]
            if opaque == 0:
                out.append((0, 0, 0, 0))
                continue
            mix = [sum(c[i] * PALETTE[i][k] for i in range(1, len(c))) / opaque for k in range(3)]
            out.append(tuple(round(v) for v in mix) + (round(255 * opaque / sum(c)),))
        rows.append(out)
    return rows


# SVG output ---------------------------------------------------------------------------------
# The scalable icon is the largest size's picture, with all its detail, drawn by the same shapes
# in the same order; an ellipse stays an ellipse.

SVG_SIZE = 128


def svg():
    def num(v):
        return f"{v:.3f}".rstrip("0").rstrip(".")

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<svg xmlns="http://www.w3.org/2000/svg" width="{SVG_SIZE}" height="{SVG_SIZE}" '
             f'viewBox="0 0 {num(CANVAS)} {num(CANVAS)}">']
    group = None
    for colour, polygon, min_size in picture(SVG_SIZE):
        if SVG_SIZE < min_size:
            continue
        if colour != group:
            if group is not None:
                lines.append("</g>")
            lines.append('<g fill="#%02x%02x%02x">' % PALETTE[colour])
            group = colour
        if isinstance(polygon, Ellipse):
            (cx, cy), (rx, ry) = polygon.centre, polygon.radii
            if rx == ry:
                lines.append(f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(rx)}"/>')
            else:
                lines.append(f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" '
                             f'ry="{num(ry)}"/>')
        else:
            points = " ".join(f"{num(x)},{num(y)}" for x, y in polygon)
            lines.append(f'<polygon points="{points}"/>')
    lines += ["</g>", "</svg>", ""]
    return "\n".join(lines)


# PNG output ---------------------------------------------------------------------------------


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, colour_type, depth, raw_rows, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    data = zlib.compress(b"".join(b"\0" + r for r in raw_rows), 9)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", data) +
            chunk(b"IEND", b""))


def indexed_png(rows):
    packed = [bytes((r[i] << 4) | (r[i + 1] if i + 1 < len(r) else 0)
                    for i in range(0, len(r), 2)) for r in rows]
    palette = chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
    transparency = chunk(b"tRNS", bytes([0]))  # entry 0 only; the others stay opaque
    return png(len(rows[0]), len(rows), 3, 4, packed, palette + transparency)


def rgba_png(rows):
    return png(len(rows[0]), len(rows), 6, 8, [bytes(v for p in r for v in p) for r in rows])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "res", "icons")
    os.makedirs(out_dir, exist_ok=True)
    for px in (16, 32, 48, 64, 128):
        pixels = render(px)
        data = indexed_png(indexed(pixels)) if px <= 32 else rgba_png(rgba(pixels))
        with open(os.path.join(out_dir, f"quillarbor-{px}.png"), "wb") as f:
            f.write(data)
    with open(os.path.join(out_dir, "quillarbor.svg"), "w", encoding="utf-8") as f:
        f.write(svg())
    return 0


if __name__ == "__main__":
    sys.exit(main())
