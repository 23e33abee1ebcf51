#!/usr/bin/env python3
"""End-to-end tests of the real quillarbor program on a private X server.

    window_test.py CASE --program PATH [--data FILE] [--cli PATH] --artifacts DIR

Each case starts its own Xvfb (scripts/xsession.py) and stops it at the end. The watcher logs
every top-level window the program maps, so a case sees each window the program shows, in
order, and not only the one it waits for. Exit status: 0 pass, 1 fail, 77 skip (no Xvfb,
xdotool or ImageMagick).

The main dialog's template is 327 x 185 dialog units and the window's client area is exactly
that, so a control's place in pixels is its template rectangle scaled by the window's size.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from program_run import ProgramRun, describe  # noqa: E402
from screenshot import read_png, text_lines  # noqa: E402
from term_files import write_term_file  # noqa: E402
from test_case import Skipped, check, require_tools, run_case  # noqa: E402
from xsession import XSession  # noqa: E402

TITLE = "Quillarbor"
DIALOG_UNITS = (327, 185)
ROOT_LIST = (6, 68, 118, 91)  # x, y, width, height in dialog units
SYNONYM_LIST = (132, 68, 189, 91)


def list_interior(window, rect):
    """The inside of a list box in window pixels, without its border and scroll bar."""
    sx, sy = window.width / DIALOG_UNITS[0], window.height / DIALOG_UNITS[1]
    x, y, w, h = rect
    return (x * sx + 4, y * sy + 4, (x + w) * sx - 24, (y + h) * sy - 4)


def list_lines(window, image):
    """The lines of text shown in the root list and in the synonyms list."""
    return tuple(text_lines(image, list_interior(window, rect))
                 for rect in (ROOT_LIST, SYNONYM_LIST))


class Run(ProgramRun):
    """One start of the program in a working directory of its own, which holds termData.lzma
    only when data is given."""

    def __init__(self, x, args, data=None, make_data=None):
        super().__init__(x, "quillarbor-e2e-")
        if data:
            os.symlink(os.path.abspath(data), os.path.join(self.cwd, "termData.lzma"))
        if make_data:
            make_data(os.path.join(self.cwd, "termData.lzma"))
        self.start([args.program], x.env())

    def wait_for_window(self):
        return self.wait_for(TITLE)


def settled_screenshot(x, window, path, summary, timeout=10):
    """Screenshots the window until it is painted (not one flat colour) and summary(image) is
    the same in two pictures in a row, so that the first paint has finished; returns the last
    image. A summary rather than the whole picture, because the caret blinks."""
    deadline, last = time.monotonic() + timeout, None
    while True:
        check(x.screenshot(window.id, path), f"import could not save window 0x{window.id:x}")
        image = read_png(path)
        painted = image.distinct_colours() > 2
        if (painted and summary(image) == last) or time.monotonic() > deadline:
            return image
        last = summary(image) if painted else None
        time.sleep(0.2)


def case_load_failure_box(x, args):
    """No data file: the load-failure box is the only window; Enter closes it and the program
    ends with status 1. The same for a FIFO named termData.lzma that nobody writes to, which
    must neither block the start nor be read."""
    check_load_failure_box(x, args, "load-failure-box.png")
    check_load_failure_box(x, args, "load-failure-box-fifo.png", make_data=os.mkfifo)


def check_load_failure_box(x, args, artifact, make_data=None):
    run = Run(x, args, make_data=make_data)
    try:
        box = run.wait_for_window()
        image = settled_screenshot(x, box, os.path.join(args.artifacts, artifact),
                                   lambda image: image.rows)
        check(image.distinct_colours() > 2, "the box's screenshot is blank")
        check(run.proc.poll() is None, "the program ended before the box was closed")
        x.press(box.id, "Return")
        status = run.wait_for_exit()
        windows = run.windows()
        check(status == 1, f"exit status {status}, expected 1\n{run.ended()}")
        check([e.id for e in windows] == [box.id],
              f"expected the box as the only window, got:\n{describe(windows)}")
        check(not x.is_mapped(box.id), "the box is still shown after Enter")
    finally:
        run.close()


def open_main_window(x, args, data, artifact):
    """Starts the program on data and returns (run, window, image) once its first paint is
    done; the screenshot is saved as artifact."""
    run = Run(x, args, data)
    window = run.wait_for_window()
    path = os.path.join(args.artifacts, artifact)
    image = settled_screenshot(x, window, path, lambda image: list_lines(window, image))
    return run, window, image


def case_main_window(x, args):
    """Default data: the main dialog opens with the roots listed and the synonyms list empty,
    stays up, and Escape ends the program with status 0. The same window on data without
    records has an empty root list: the text seen in the full list is the roots."""
    check(os.path.exists(args.data), f"no default data at {args.data}")
    run, window, image = open_main_window(x, args, args.data, "main-window.png")
    try:
        roots, synonyms = list_lines(window, image)
        time.sleep(1.0)
        windows = run.windows()
        check(run.proc.poll() is None, f"the program ended by itself: {run.ended()}")
        check([e.id for e in windows] == [window.id],
              f"expected one window, got:\n{describe(windows)}")
        check(roots >= 5, f"root list shows {roots} lines of text, expected it full "
                          f"(window {window.width}x{window.height}, see main-window.png)")
        check(synonyms == 0, f"synonyms list shows {synonyms} lines, expected none")
        x.press(window.id, "Escape")
        status = run.wait_for_exit()
        check(status == 0, f"after Escape: {run.ended()}")
        check(not x.is_mapped(window.id), "the window is still shown after Escape")
    finally:
        run.close()

    empty_dir = tempfile.mkdtemp(prefix="quillarbor-e2e-data-")
    try:
        # build refuses a source without records, so the text is written here.
        empty = os.path.join(empty_dir, "data")
        write_term_file(empty, b"..")
        run, bare, image = open_main_window(x, args, empty, "main-window-no-records.png")
        try:
            check((bare.width, bare.height) == (window.width, window.height),
                  f"window is {bare.width}x{bare.height} without records, "
                  f"{window.width}x{window.height} with them")
            lines = list_lines(bare, image)[0]
            check(lines == 0, f"root list shows {lines} lines without records, expected none")
            x.press(bare.id, "Escape")
            check(run.wait_for_exit() == 0, "exit status after Escape is not 0")
        finally:
            run.close()
    finally:
        shutil.rmtree(empty_dir, ignore_errors=True)


def case_no_display(args):
    """Without a display the program says so in one line and ends with a failure status, not
    by a signal."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    cwd = tempfile.mkdtemp(prefix="quillarbor-e2e-")
    try:
        if args.data:
            os.symlink(os.path.abspath(args.data), os.path.join(cwd, "termData.lzma"))
        done = subprocess.run([args.program], cwd=cwd, env=env, capture_output=True, text=True,
                              timeout=20, stdin=subprocess.DEVNULL)
    finally:
        shutil.rmtree(cwd, ignore_errors=True)
    lines = [line for line in done.stderr.splitlines() if line.strip()]
    check(done.returncode > 0, f"exit status {done.returncode}, expected a failure status"
                               f"\nstderr: {done.stderr}")
    check(len(lines) == 1, f"expected one line on standard error, got:\n{done.stderr}")


# name: (case, whether it runs on a private X server, whether it needs the default data)
CASES = {
    "load_failure_box": (case_load_failure_box, True, False),
    "main_window": (case_main_window, True, True),
    "no_display": (case_no_display, False, False),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=CASES)
    parser.add_argument("--program", required=True)
    parser.add_argument("--data")
    parser.add_argument("--cli")
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    case, needs_x, needs_data = CASES[args.case]

    def run():
        if needs_data and not args.data:
            raise Skipped("the build made no termData.lzma")
        if needs_x:
            require_tools("xdotool", "import")
        os.makedirs(args.artifacts, exist_ok=True)
        if needs_x:
            with XSession() as x:
                case(x, args)
        else:
            case(args)

    return run_case(args.case, run)


if __name__ == "__main__":
    sys.exit(main())
