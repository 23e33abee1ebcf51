#!/usr/bin/env python3
"""End-to-end test of searching in the real window on a private X server: type a pattern, press
Enter, choose synonyms, copy them to the desktop's clipboard (read back by xclip, another
process), and take one into the word field by a double click.

    search_test.py CASE --program PATH --cli PATH --artifacts DIR

The case builds its own small term data with quillarbor-cli, so that it knows exactly what the
lists show. The word field is checked through the clipboard as well: after a double click the
field holds the term with all of it selected and has the focus, so Ctrl+C there copies exactly
that text; anything else (a partial selection, the focus elsewhere) copies something else or
nothing. This needs no knowledge of fonts or pixels. Exit status: 0 pass, 1 fail, 77 skip.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from term_files import build_term_file, write_term_file  # noqa: E402
from test_case import check, x_case_main  # noqa: E402
from window_test import (DIALOG_UNITS, ROOT_LIST, SYNONYM_LIST, Run, list_interior,  # noqa: E402
                         settled_screenshot)

COPY_BUTTON = (161, 163, 85, 16)  # dialog units

# The thesaurus the case works on, one record a line, root first.
RECORDS = [
    "café,coffee house,bistro,coffee shop",
    "coffee,java,brew,café",
    "bistro,café,restaurant",
    "happy,glad,cheerful",
]
PATTERN = "caf*"
# What the synonyms list shows after searching PATTERN: the root first, marked.
SYNONYMS = ["-> café", "coffee house", "bistro", "coffee shop"]


def line_centres(image, box, dark=200):
    """The middle row of each band of rows inside box that hold ink, top to bottom: one per entry
    shown. Ink is anything clearly darker than the white background, so that a selected entry
    (light text on a coloured bar) counts as well."""
    x0, y0, x1, y1 = (max(0, int(v)) for v in box)
    x1, y1 = min(x1, image.width), min(y1, image.height)
    centres, start = [], None
    for y in range(y0, y1 + 1):
        inked = y < y1 and any(image.luminance(x, y) < dark for x in range(x0, x1))
        if inked and start is None:
            start = y
        elif not inked and start is not None:
            centres.append((start + y - 1) // 2)
            start = None
    return centres


def shown(window, image):
    """How many entries the root list and the synonyms list show."""
    return tuple(len(line_centres(image, list_interior(window, rect)))
                 for rect in (ROOT_LIST, SYNONYM_LIST))


def control_centre(window, rect):
    sx, sy = window.width / DIALOG_UNITS[0], window.height / DIALOG_UNITS[1]
    x, y, w, h = rect
    return int((x + w / 2) * sx), int((y + h / 2) * sy)


def clipboard(x):
    done = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"],
                          env=x.env(), capture_output=True, timeout=10)
    return done.stdout.decode("utf-8", "replace") if done.returncode == 0 else None


def wait_for_clipboard(x, expected, timeout=5):
    """The clipboard's text once it is expected, or the last text seen after timeout seconds."""
    deadline, seen = time.monotonic() + timeout, None
    while time.monotonic() < deadline:
        seen = clipboard(x)
        if seen == expected:
            break
        time.sleep(0.1)
    return seen


def click(x, window, point, repeat=1):
    px, py = point
    x.xdotool("mousemove", "--window", str(window.id), str(px), str(py))
    return x.xdotool("click", "--repeat", str(repeat), "--delay", "120", "1")


def case_search_copy_double_click(x, args):
    work = tempfile.mkdtemp(prefix="quillarbor-e2e-search-")
    try:
        data = os.path.join(work, "termData.lzma")
        build_term_file(args.cli, RECORDS, data)
        run = Run(x, args, data)
        try:
            window = run.wait_for_window()
            shot = os.path.join(args.artifacts, "search-results.png")
            settled_screenshot(x, window, shot, lambda image: shown(window, image))

            # The word field has the focus at start: type the pattern, Enter searches.
            x.xdotool("windowfocus", "--sync", str(window.id))
            x.xdotool("type", "--delay", "40", PATTERN)
            x.xdotool("key", "Return")
            image, deadline = None, time.monotonic() + 10
            while time.monotonic() < deadline:
                image = settled_screenshot(x, window, shot, lambda im: shown(window, im))
                if shown(window, image) == (1, len(SYNONYMS)):
                    break
                time.sleep(0.2)
            roots, synonyms = shown(window, image)
            check((roots, synonyms) == (1, len(SYNONYMS)),
                  f"after searching {PATTERN!r} the lists show {roots} and {synonyms} lines, "
                  f"expected 1 and {len(SYNONYMS)} (see {shot})")
            sx0 = list_interior(window, SYNONYM_LIST)[0]
            rows = line_centres(image, list_interior(window, SYNONYM_LIST))
            check(len(rows) == len(SYNONYMS), f"synonym rows at {rows}")
            row = lambda i: (int(sx0 + 20), rows[i])  # noqa: E731

            # A marked entry, copied with the button: the term without "-> ", as Unicode.
            click(x, window, row(0))
            click(x, window, control_centre(window, COPY_BUTTON))
            got = wait_for_clipboard(x, "café")
            check(got == "café", f"Copy on {SYNONYMS[0]!r} put {got!r} on the clipboard")

            # An unmarked entry, copied with Alt+C: the whole entry.
            click(x, window, row(1))
            x.xdotool("key", "--clearmodifiers", "alt+c")
            got = wait_for_clipboard(x, SYNONYMS[1])
            check(got == SYNONYMS[1], f"Alt+C on {SYNONYMS[1]!r} put {got!r} on the clipboard")

            # A double click on the marked entry takes its term into the word field, all of it
            # selected and focused, so Ctrl+C copies exactly the term. No search runs.
            click(x, window, row(0), repeat=2)
            time.sleep(0.3)
            x.xdotool("key", "--clearmodifiers", "ctrl+c")
            got = wait_for_clipboard(x, "café")
            check(got == "café", f"after a double click on {SYNONYMS[0]!r} the word field "
                                 f"copied {got!r}, expected 'café' selected whole")
            after = os.path.join(args.artifacts, "after-double-click.png")
            image = settled_screenshot(x, window, after, lambda im: shown(window, im))
            check(shown(window, image) == (1, len(SYNONYMS)),
                  f"the lists changed after the double click: {shown(window, image)}")
            check(run.proc.poll() is None, f"the program ended: {run.ended()}")
            x.press(window.id, "Escape")
            check(run.wait_for_exit() == 0, f"after Escape: {run.ended()}")
        finally:
            run.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def wait_for_shown(x, window, shot, expected, timeout=20):
    """The number of entries the two lists show, once they are expected or after timeout."""
    deadline, now = time.monotonic() + timeout, None
    while time.monotonic() < deadline:
        image = settled_screenshot(x, window, shot, lambda im: shown(window, im))
        now = shown(window, image)
        if now == expected:
            break
        time.sleep(0.2)
    return now, image


def case_long_root(x, args):
    """A data file whose first root is a term of 128 MiB (a file of a few kilobytes): the window
    opens, lists it, shows its synonyms when it is chosen and takes it into the word field on a
    double click, all without freezing, and Escape still ends the program."""
    work = tempfile.mkdtemp(prefix="quillarbor-e2e-long-")
    try:
        data = os.path.join(work, "termData.lzma")
        root = b"h" + b"u" * (128 << 20) + b"ge"
        write_term_file(data, root + b"\0big\0large\0.0 1 2 -1\n1 0 -1\n.")
        run = Run(x, args, data)
        try:
            window = run.wait_for_window()
            shot = os.path.join(args.artifacts, "long-root.png")
            now, image = wait_for_shown(x, window, shot, (2, 0))
            check(now == (2, 0), f"the lists show {now} entries, expected the 2 roots only")
            rx0 = list_interior(window, ROOT_LIST)[0]
            roots = line_centres(image, list_interior(window, ROOT_LIST))

            click(x, window, (int(rx0 + 20), roots[0]))
            now, image = wait_for_shown(x, window, shot, (2, 3))
            check(now == (2, 3), f"after choosing the long root the lists show {now} entries, "
                                 f"expected 2 and its 3 synonyms (see {shot})")
            sx0 = list_interior(window, SYNONYM_LIST)[0]
            synonyms = line_centres(image, list_interior(window, SYNONYM_LIST))

            # Its synonym "big", then back to the long term by a double click on the root.
            click(x, window, (int(sx0 + 20), synonyms[1]), repeat=2)
            click(x, window, (int(rx0 + 20), roots[0]), repeat=2)
            now, image = wait_for_shown(x, window, shot, (2, 3))
            check(now == (2, 3), f"after the double clicks the lists show {now} entries")
            check(run.proc.poll() is None, f"the program ended: {run.ended()}")
            x.press(window.id, "Escape")
            check(run.wait_for_exit(timeout=20) == 0, f"after Escape: {run.ended()}")
        finally:
            run.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)


CASES = {"search_copy_double_click": case_search_copy_double_click,
         "long_root": case_long_root}


def main():
    # --data is accepted for symmetry with window_test.py; not used.
    return x_case_main(CASES, ("xdotool", "import", "xclip"), ["--data"])


if __name__ == "__main__":
    sys.exit(main())
