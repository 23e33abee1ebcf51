"""Reading window screenshots: a PNG decoder for the 8-bit RGB files that `import PNG24:` writes,
and a count of the lines of dark text inside a rectangle, which tells a filled list box from an
empty one without knowing the font."""

import struct
import zlib


class Image:
    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows  # rows: bytes, 3 per pixel

    def luminance(self, x, y):
        r, g, b = self.rows[y][3 * x:3 * x + 3]
        return (299 * r + 587 * g + 114 * b) // 1000

    def distinct_colours(self):
        return len({row[i:i + 3] for row in self.rows for i in range(0, len(row), 3)})


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def read_png(path):
    """The picture in an 8-bit, non-interlaced RGB or RGBA PNG (alpha dropped); ValueError for
    any other kind."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        raise ValueError(f"{path}: depth {depth}, colour type {colour_type}, "
                         f"interlace {interlace}; expected 8-bit RGB(A)")
    bpp = 3 if colour_type == 2 else 4
    raw, stride = zlib.decompress(idat), width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up, corner = previous[i], previous[i - bpp] if i >= bpp else 0
            predicted = (0, left, up, (left + up) // 2, _paeth(left, up, corner))[kind]
            line[i] = (line[i] + predicted) & 255
        previous = line
        rows.append(bytes(line) if bpp == 3 else
                    bytes(b for i in range(0, stride, 4) for b in line[i:i + 3]))
    return Image(width, height, rows)


def text_lines(image, box, dark=110):
    """The number of separate bands of rows inside box = (x0, y0, x1, y1) that hold a pixel
    darker than dark: one band for each line of text shown there."""
    x0, y0, x1, y1 = (max(0, int(v)) for v in box)
    x1, y1 = min(x1, image.width), min(y1, image.height)
    bands, inside = 0, False
    for y in range(y0, y1):
        inked = any(image.luminance(x, y) < dark for x in range(x0, x1))
        bands += inked and not inside
        inside = inked
    return bands
