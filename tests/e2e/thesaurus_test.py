#!/usr/bin/env python3
"""End-to-end test of the window menu's Thesaurus submenu in the real window on a private X
server: choosing a thesaurus there, searching in it, a file that fails to load (chosen with
"Other file...") keeping the open one, and the next start opening the choice again, checked
in the submenu.

    thesaurus_test.py CASE --program PATH --cli PATH --artifacts DIR

The case runs the program with folders of its own for the user's thesauri
(XDG_DATA_HOME/quillarbor), settings (XDG_CONFIG_HOME) and cache, and reads what the lists
show through the clipboard: Ctrl+C in the root list copies the chosen root. A submenu entry's
check mark is told from its picture: ink in the entry's check column on a light background.
Exit status: 0 pass, 1 fail, 77 skip.
"""

import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from program_run import ProgramRun  # noqa: E402
from screenshot import read_png  # noqa: E402
from search_test import click, line_centres, shown, wait_for_clipboard  # noqa: E402
from term_files import build_term_file  # noqa: E402
from test_case import check, x_case_main  # noqa: E402
from window_test import ROOT_LIST, list_interior, settled_screenshot  # noqa: E402

TITLE = "Quillarbor"
START_RECORDS = ["big,large,huge", "large,big"]
GARDEN_RECORDS = ["rose,flower,bloom", "tulip,flower"]
GARDEN_FILE = "a garden.lzma"  # the user's folder is listed first, its files by name
QT_CHECK_COLUMN = (3, 24)  # x range of a Qt menu's check marks, in the menu's pixels


class Run(ProgramRun):
    def __init__(self, x, args, env, arguments=()):
        super().__init__(x, "quillarbor-e2e-thesaurus-")
        self.start([args.program, *arguments], env)


def open_submenu(x, window):
    """Opens the window menu (Alt+Space) and its Thesaurus submenu (its mnemonic T), with the
    first entry highlighted."""
    x.press(window.id, "alt+space")
    time.sleep(0.5)
    x.xdotool("key", "t")
    time.sleep(0.5)


def submenu_picture(x, window, path):
    """The picture of the open submenu: of the shown windows other than the main one and any
    that fills the screen, the rightmost (the submenu opens to the right of the window
    menu)."""
    found = x.xdotool("search", "--onlyvisible", "--name", "").stdout.split()
    menus = []
    for wid in found:
        geometry = x.xdotool("getwindowgeometry", wid).stdout
        position = geometry.split("Position:")[1].split()[0]
        size = geometry.split("Geometry:")[1].split()[0]
        if int(wid) == window.id or x.geometry.startswith(size + "x"):
            continue
        menus.append((int(position.split(",")[0]), int(wid)))
    check(len(menus) >= 2, f"expected the window menu and its submenu, found {found}")
    check(x.screenshot(max(menus)[1], path), "import could not save the submenu")
    return read_png(path)


def checked_rows(image, check_column=QT_CHECK_COLUMN):
    """The indexes of the entries (bands of ink, separators included) that show a check mark:
    dark ink in the check column on a mostly light background, which a highlighted entry has
    not."""
    rows = line_centres(image, (check_column[1], 2, image.width - 4, image.height - 2))
    checked = []
    for i, y in enumerate(rows):
        column = [image.luminance(cx, cy) for cx in range(*check_column)
                  for cy in range(y - 5, y + 6)]
        light = sum(1 for v in column if v > 200)
        if any(v < 100 for v in column) and light > len(column) // 2:
            checked.append(i)
    return rows, checked


def chosen_root(x, window, shot):
    """The root list's first entry, chosen with a click and copied with Ctrl+C."""
    image = settled_screenshot(x, window, shot, lambda im: shown(window, im))
    rows = line_centres(image, list_interior(window, ROOT_LIST))
    check(rows, f"the root list is empty (see {shot})")
    click(x, window, (int(list_interior(window, ROOT_LIST)[0] + 20), rows[0]))
    x.xdotool("key", "--clearmodifiers", "ctrl+c")
    return rows


def settings(config):
    path = os.path.join(config, "quillarbor", "settings")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return f.read()


def case_choose_and_remember(x, args):
    work = tempfile.mkdtemp(prefix="quillarbor-e2e-thesauri-")
    try:
        user = os.path.join(work, "data", "quillarbor")
        config = os.path.join(work, "config")
        os.makedirs(user)
        start = os.path.join(work, "start.lzma")
        garden = os.path.join(user, GARDEN_FILE)
        broken = os.path.join(work, "not a thesaurus.lzma")
        build_term_file(args.cli, START_RECORDS, start)
        # Built beside, so that the user's folder holds the thesaurus alone.
        build_term_file(args.cli, GARDEN_RECORDS, os.path.join(work, GARDEN_FILE))
        os.rename(os.path.join(work, GARDEN_FILE), garden)
        with open(broken, "w", encoding="utf-8") as f:
            f.write("rose,flower\n")
        env = x.env(XDG_DATA_HOME=os.path.join(work, "data"), XDG_CONFIG_HOME=config,
                    XDG_CACHE_HOME=os.path.join(work, "cache"))

        # The first start, on a file given: choose the garden thesaurus from the submenu,
        # with a pattern in the word field, which stays, so that Enter searches it there.
        run = Run(x, args, env, ["--data", start])
        try:
            window = run.wait_for(TITLE)
            shot = os.path.join(args.artifacts, "thesaurus-first-start.png")
            settled_screenshot(x, window, shot, lambda im: shown(window, im))
            x.xdotool("windowfocus", "--sync", str(window.id))
            x.xdotool("type", "--delay", "40", "tul*")
            open_submenu(x, window)
            rows, checked = checked_rows(submenu_picture(
                x, window, os.path.join(args.artifacts, "thesaurus-submenu-first.png")))
            check(len(checked) == 1 and checked[0] > 0,
                  f"the given file, listed last, should be the one checked: rows {rows}, "
                  f"checked {checked}")
            x.xdotool("key", "Return")
            time.sleep(0.5)
            check(settings(config) == f"thesaurus={garden}\n",
                  f"settings after the choice: {settings(config)!r}")
            x.press(window.id, "Return")
            time.sleep(0.5)
            shot = os.path.join(args.artifacts, "thesaurus-chosen.png")
            rows = chosen_root(x, window, shot)
            got = wait_for_clipboard(x, "tulip")
            check(got == "tulip" and len(rows) == 1,
                  f"searching 'tul*' in the chosen thesaurus listed {len(rows)} roots, the "
                  f"first {got!r}; expected 'tulip' alone (see {shot})")

            # A file that is no thesaurus, through Other file...: its error, the open one kept.
            open_submenu(x, window)
            x.xdotool("key", "o")
            dialog = run.wait_for("Open a Thesaurus", after=time.monotonic() - 1)
            time.sleep(0.5)
            x.xdotool("windowfocus", "--sync", str(dialog.id))
            x.xdotool("type", "--delay", "20", broken)
            x.xdotool("key", "Return")
            box = run.wait_for("Quillarbor Error", after=dialog.time)
            x.press(box.id, "Return")
            time.sleep(0.5)
            x.xdotool("windowfocus", "--sync", str(window.id))
            shot = os.path.join(args.artifacts, "thesaurus-kept.png")
            rows = chosen_root(x, window, shot)
            got = wait_for_clipboard(x, "tulip")
            check(got == "tulip" and len(rows) == 1,
                  f"after the failed load the root list holds {len(rows)} roots, the first "
                  f"{got!r}; expected the search's 'tulip' still (see {shot})")
            check(settings(config) == f"thesaurus={garden}\n",
                  f"the failed load changed the settings: {settings(config)!r}")
            x.press(window.id, "Escape")
            check(run.wait_for_exit() == 0, f"after Escape: {run.ended()}")
        finally:
            run.close()

        # The next start, in a folder without a data file: the choice again, checked.
        run = Run(x, args, env)
        try:
            window = run.wait_for(TITLE)
            shot = os.path.join(args.artifacts, "thesaurus-next-start.png")
            rows = chosen_root(x, window, shot)
            got = wait_for_clipboard(x, "rose")
            check(got == "rose" and len(rows) == 2,
                  f"the next start lists {len(rows)} roots, the first {got!r}; expected the "
                  f"chosen thesaurus's 2, 'rose' first (see {shot})")
            open_submenu(x, window)
            x.xdotool("key", "Down")  # the highlight off the first entry
            time.sleep(0.3)
            rows, checked = checked_rows(submenu_picture(
                x, window, os.path.join(args.artifacts, "thesaurus-submenu-next.png")))
            check(checked == [0], f"the chosen thesaurus, listed first, should be the one "
                                  f"checked: rows {rows}, checked {checked}")
            x.xdotool("key", "Escape")
            x.xdotool("key", "Escape")
            x.press(window.id, "Escape")
            check(run.wait_for_exit() == 0, f"after Escape: {run.ended()}")
        finally:
            run.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def case_remembered_broken(x, args):
    """A remembered thesaurus that no longer loads keeps no start from going on: its error
    comes first, in the box titled "Quillarbor Error", and then the start goes on without it;
    here no other thesaurus is there either, so the load-failure box follows, and the program
    ends with status 1 once both are closed."""
    work = tempfile.mkdtemp(prefix="quillarbor-e2e-remembered-")
    try:
        config = os.path.join(work, "config")
        broken = os.path.join(work, "gone bad.lzma")
        with open(broken, "w", encoding="utf-8") as f:
            f.write("rose,flower\n")
        os.makedirs(os.path.join(config, "quillarbor"))
        with open(os.path.join(config, "quillarbor", "settings"), "w", encoding="utf-8") as f:
            f.write(f"thesaurus={broken}\n")
        env = x.env(XDG_DATA_HOME=os.path.join(work, "data"), XDG_CONFIG_HOME=config,
                    XDG_CACHE_HOME=os.path.join(work, "cache"))
        run = Run(x, args, env)
        try:
            error = run.wait_for("Quillarbor Error")
            settled_screenshot(x, error, os.path.join(args.artifacts, "remembered-broken.png"),
                               lambda image: image.rows)
            check(run.proc.poll() is None, f"the program ended at the first box: {run.ended()}")
            x.press(error.id, "Return")
            box = run.wait_for(TITLE, after=error.time)
            check(box.height < 300, f"expected the load-failure box, got a {box.width}x"
                                    f"{box.height} window")
            x.press(box.id, "Return")
            status = run.wait_for_exit()
            check(status == 1, f"exit status {status}, expected 1\n{run.ended()}")
            check(settings(config) == f"thesaurus={broken}\n",
                  f"the start changed the settings: {settings(config)!r}")
        finally:
            run.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)


CASES = {"choose_and_remember": case_choose_and_remember,
         "remembered_broken": case_remembered_broken}


def main():
    return x_case_main(CASES, ("xdotool", "import", "xclip"))


if __name__ == "__main__":
    sys.exit(main())
