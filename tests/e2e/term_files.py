"""Term data files for the end-to-end tests: built from records by quillarbor-cli, the way a
user makes one, or written by the tests themselves, for texts that quillarbor-cli build would
never write (no records at all, a root of hundreds of megabytes)."""

import lzma
import os
import struct
import subprocess

from test_case import check

HEADER = 13  # properties byte, dictionary size, announced size


def write_term_file(path, text, preset=1):
    """Writes the term data text (bytes) as a .lzma file at path. Python writes the format with
    an unknown size and an end marker; the reader wants the size, so it is filled in."""
    image = lzma.compress(text, format=lzma.FORMAT_ALONE, preset=preset)
    with open(path, "wb") as f:
        f.write(image[:5] + struct.pack("<Q", len(text)) + image[HEADER:])


def build_term_file(cli, records, path):
    """Builds the term data file path with quillarbor-cli build from records, one line each,
    the root first and its synonyms after it, separated by commas; the source text is left
    beside it as records.txt. A failed build fails the case."""
    source = os.path.join(os.path.dirname(path), "records.txt")
    with open(source, "w", encoding="utf-8") as f:
        f.write("\n".join(records) + "\n")
    built = subprocess.run([cli, "build", "--utf8", source, path], capture_output=True, text=True)
    check(built.returncode == 0, f"quillarbor-cli build failed: {built.stderr}")
