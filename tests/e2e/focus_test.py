#!/usr/bin/env python3
"""End-to-end test of the keyboard focus in the real window on a private X server, without a
window manager or with Debian's openbox: after a message box closes, the window that had the
keyboard has it again; while a modal box is up, a click on its owner leaves it the keyboard.

    focus_test.py CASE --wm {none,openbox} --program PATH --cli PATH --artifacts DIR

Windows are found with xdotool's search rather than by watching maps, since a window manager
puts each window into a frame of its own. Exit status: 0 pass, 1 fail, 77 skip.
"""

import argparse
import contextlib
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
from term_files import build_term_file  # noqa: E402
from test_case import Skipped, check, require_tools, run_case  # noqa: E402
from window_test import Run  # noqa: E402
from xsession import XSession  # noqa: E402

RECORDS = ["big,large,huge", "large,big"]
TITLE = "^Quillarbor$"  # the main window and its message boxes alike


def visible_windows(x, name=TITLE):
    """The ids of the visible windows whose name matches the regular expression name."""
    done = x.xdotool("search", "--onlyvisible", "--name", name)
    return [int(w) for w in done.stdout.split()] if done.returncode == 0 else []


def wait_until(predicate, timeout=15):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    return predicate()


def focused(x):
    done = x.xdotool("getwindowfocus", "-f")
    return int(done.stdout.strip() or 0) if done.returncode == 0 else None


def start_window_manager(x, wm):
    if wm == "none":
        return None
    if not shutil.which(wm):
        raise Skipped(f"{wm} is not installed")
    proc = subprocess.Popen([wm, "--sm-disable"], env=x.env(), stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The manager is up once it names itself on the root window.
    up = wait_until(lambda: "window id" in subprocess.run(
        ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=x.env(), capture_output=True,
        text=True).stdout, timeout=10)
    check(up, f"{wm} did not start")
    return proc


@contextlib.contextmanager
def main_window_with_keyboard(x, args):
    """Starts the window manager asked for and the program on RECORDS; yields the run and the
    main window once that window has the keyboard, and stops them both afterwards."""
    work = tempfile.mkdtemp(prefix="quillarbor-e2e-focus-")
    wm = start_window_manager(x, args.wm)
    try:
        data = os.path.join(work, "termData.lzma")
        build_term_file(args.cli, RECORDS, data)
        run = Run(x, args, data)
        try:
            shown = wait_until(lambda: visible_windows(x))
            check(len(shown) == 1, f"the main window did not appear: {run.ended()}")
            main = shown[0]
            check(wait_until(lambda: focused(x) == main), "the main window has no keyboard")
            yield run, main
        finally:
            run.close()
    finally:
        if wm is not None:
            wm.terminate()
            wm.wait()
        shutil.rmtree(work, ignore_errors=True)


def case_box_gives_back_focus(x, args):
    """The too-many-stars box has no owner: once it is closed with Enter, the main window has
    the keyboard again, and a search typed blindly runs."""
    with main_window_with_keyboard(x, args) as (run, main):
        # Away from the window, so that no key reaches it just by lying under the pointer.
        x.xdotool("mousemove", "0", "0")
        x.xdotool("type", "--delay", "20", "*" * 9)
        x.xdotool("key", "Return")
        boxes = wait_until(lambda: [w for w in visible_windows(x) if w != main])
        check(boxes, "no too-many-stars box appeared")
        x.xdotool("windowfocus", "--sync", str(boxes[0]))
        x.xdotool("key", "Return")
        check(wait_until(lambda: visible_windows(x) == [main]), "the box did not close")
        got = wait_until(lambda: focused(x) == main, timeout=5)
        check(got, f"after the box closed the keyboard is on window {focused(x)}, not on "
                   f"the main window {main}")
        check(run.proc.poll() is None, f"the program ended: {run.ended()}")
        x.xdotool("key", "Escape")
        check(run.wait_for_exit() == 0, f"Escape did not reach the window: {run.ended()}")


def case_click_on_blocked_owner(x, args):
    """With the About box up, a click on the main window leaves the keyboard with the box:
    Escape then closes the box, not nothing."""
    with main_window_with_keyboard(x, args) as (run, main):
        x.xdotool("key", "--clearmodifiers", "alt+a")
        about = wait_until(lambda: [w for w in visible_windows(x, "About") if w != main])
        check(about, "no About box appeared")
        check(wait_until(lambda: focused(x) == about[0]), "the About box has no keyboard")
        # A click on the main window's free corner, away from the box in its middle.
        x.xdotool("mousemove", "--window", str(main), "3", "3")
        x.xdotool("click", "1")
        got = wait_until(lambda: focused(x) == about[0], timeout=5)
        check(got, f"after a click on the main window the keyboard is on {focused(x)}, "
                   f"not on the About box {about[0]}")
        x.xdotool("key", "Escape")
        check(wait_until(lambda: not visible_windows(x, "About")), "Escape left the box open")
        check(run.proc.poll() is None, f"the program ended: {run.ended()}")


CASES = {"box_gives_back_focus": case_box_gives_back_focus,
         "click_on_blocked_owner": case_click_on_blocked_owner}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=CASES)
    parser.add_argument("--wm", choices=("none", "openbox"), default="none")
    parser.add_argument("--program", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()

    def run():
        require_tools("xdotool", "xprop")
        os.makedirs(args.artifacts, exist_ok=True)
        with XSession() as x:
            CASES[args.case](x, args)

    return run_case(f"{args.case} ({args.wm})", run)


if __name__ == "__main__":
    sys.exit(main())
