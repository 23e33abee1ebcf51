"""Term data files made by the end-to-end tests themselves, for texts that quillarbor-cli build
would never write (no records at all, a root of hundreds of megabytes)."""

import lzma
import struct

HEADER = 13  # properties byte, dictionary size, announced size


def write_term_file(path, text, preset=1):
    """Writes the term data text (bytes) as a .lzma file at path. Python writes the format with
    an unknown size and an end marker; the reader wants the size, so it is filled in."""
    image = lzma.compress(text, format=lzma.FORMAT_ALONE, preset=preset)
    with open(path, "wb") as f:
        f.write(image[:5] + struct.pack("<Q", len(text)) + image[HEADER:])
