#!/usr/bin/env python3
"""End-to-end tests of the real Quillarbor.exe under Wine on a private X server.

    wine_window_test.py CASE --program Quillarbor.exe --data termData.lzma
                        [--viewer hh.exe] --prefix WINEPREFIX --artifacts DIR

Each case starts its own Xvfb, runs Wine in a prefix of the end-to-end tests' own (made on
first use, without Wine's own hh.exe, so that "no viewer" means none), and ends every Wine
process of that prefix afterwards: Wine's clipboard and desktop live in a helper process
that stays on the display it first met. Exit status: 0 pass, 1 fail, 77 skip.

Xvfb has no window manager: the windows have no frame, so a window's picture is its client
area, and a control's place in pixels is its template rectangle scaled by the window's size.
After a box closes nobody gives the focus back, so a case gives it with windowfocus.
"""

import argparse
import getpass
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
from program_run import ProgramRun, describe  # noqa: E402
from search_test import (click, control_centre, line_centres, shown,  # noqa: E402
                         wait_for_clipboard)
from term_files import write_term_file  # noqa: E402
from thesaurus_test import checked_rows, submenu_picture  # noqa: E402
from test_case import check, require_tools, run_case  # noqa: E402
from window_test import ROOT_LIST, SYNONYM_LIST, list_interior, settled_screenshot  # noqa: E402
from xsession import XSession  # noqa: E402

TITLE = "Quillarbor"


def wine_env(x, prefix):
    return x.env(WINEPREFIX=prefix, WINEDEBUG="-all", WINEARCH="win64",
                 WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d")


def prepare_prefix(prefix):
    """The end-to-end tests' prefix, made once; Wine's own help viewer taken out of it."""
    if not os.path.exists(os.path.join(prefix, "system.reg")):
        env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d")
        env.pop("DISPLAY", None)
        subprocess.run(["wine", "wineboot", "--init"], env=env, capture_output=True,
                       timeout=300)
        subprocess.run(["wineserver", "-w"], env=env, timeout=300)
    for folder in ("windows", "windows/system32", "windows/syswow64"):
        viewer = os.path.join(prefix, "drive_c", folder, "hh.exe")
        if os.path.lexists(viewer):
            os.remove(viewer)


def stop_wine(prefix):
    env = dict(os.environ, WINEPREFIX=prefix)
    subprocess.run(["wineserver", "-k"], env=env, capture_output=True, timeout=60)
    subprocess.run(["wineserver", "-w"], env=env, capture_output=True, timeout=60)


class Run(ProgramRun):
    """Quillarbor.exe started under Wine in a working directory of its own, with the data
    file beside it only when data is given. With apart, the program and its files lie in a
    folder of their own, self.folder, and the working directory is another one; viewer puts
    the stand-in hh.exe and a Quillarbor.chm beside the program, planted puts another pair
    into the working directory. env adds to Wine's environment; arguments follow the program's
    name."""

    START_TIMEOUT = 60  # Wine's first window in a fresh prefix is slow
    EXIT_TIMEOUT = 20

    def __init__(self, x, args, data=True, viewer=False, apart=False, planted=False, env=None,
                 arguments=()):
        super().__init__(x, "quillarbor-wine-e2e-")
        self.folder = os.path.join(self.cwd, "program") if apart else self.cwd
        os.makedirs(self.folder, exist_ok=True)
        shutil.copy(args.program, os.path.join(self.folder, "Quillarbor.exe"))
        if data:
            shutil.copy(args.data, os.path.join(self.folder, "termData.lzma"))
        if viewer:
            self.place_viewer(args, self.folder, "the program's own")
        if planted:
            self.place_viewer(args, self.cwd, "planted")
        program = os.path.join(self.folder, "Quillarbor.exe") if apart else "Quillarbor.exe"
        self.start(["wine", program, *arguments], dict(wine_env(x, args.prefix), **(env or {})))

    @staticmethod
    def place_viewer(args, folder, whose):
        os.makedirs(folder, exist_ok=True)
        shutil.copy(args.viewer, os.path.join(folder, "hh.exe"))
        with open(os.path.join(folder, "Quillarbor.chm"), "w", encoding="utf-8") as f:
            f.write(f"{whose} help file\n")


def wait_unmapped(x, window, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and x.is_mapped(window.id):
        time.sleep(0.1)
    return not x.is_mapped(window.id)


def case_load_failure_box(x, args):
    """No data file: the load-failure box is the only window; Enter closes it, status 1."""
    run = Run(x, args, data=False)
    try:
        box = run.wait_for(TITLE)
        image = settled_screenshot(x, box, os.path.join(args.artifacts, "wine-load-failure.png"),
                                   lambda image: image.rows)
        check(image.distinct_colours() > 2, "the box's screenshot is blank")
        check(run.proc.poll() is None, "the program ended before the box was closed")
        x.press(box.id, "Return")
        status = run.wait_for_exit()
        check(status == 1, f"exit status {status} after the load-failure box, expected 1")
        titled = [e for e in run.windows() if e.name == TITLE]
        check(len(titled) == 1, f"windows other than the box:\n{describe(run.windows())}")
    finally:
        run.close()


def main_window(x, args, run, shot):
    window = run.wait_for(TITLE)
    image = settled_screenshot(x, window, os.path.join(args.artifacts, shot),
                               lambda im: shown(window, im))
    return window, image


def case_main_window(x, args):
    """The default data: the window titled Quillarbor with the root list full, no synonyms;
    Escape ends the program with status 0."""
    run = Run(x, args)
    try:
        window, image = main_window(x, args, run, "wine-main-window.png")
        roots, synonyms = shown(window, image)
        check(roots >= 8 and synonyms == 0,
              f"the lists show {roots} and {synonyms} lines, expected a full root list and "
              "no synonyms")
        x.press(window.id, "Escape")
        status = run.wait_for_exit()
        check(status == 0, f"exit status {status} after Escape")
    finally:
        run.close()


def search_abandon(x, args, run, shot):
    """The main window after typing 'abandon' and Enter, once its synonyms are shown; the
    window and its last screenshot."""
    window, _ = main_window(x, args, run, shot)
    x.xdotool("windowfocus", "--sync", str(window.id))
    x.xdotool("type", "--delay", "40", "abandon")
    x.xdotool("key", "Return")
    path = os.path.join(args.artifacts, shot)
    deadline, image = time.monotonic() + 20, None
    while time.monotonic() < deadline:
        image = settled_screenshot(x, window, path, lambda im: shown(window, im))
        if shown(window, image)[1] > 3:
            break
        time.sleep(0.2)
    synonyms = shown(window, image)[1]
    check(synonyms > 3, f"after searching 'abandon' the synonyms list shows {synonyms} "
                        f"lines (see {path})")
    return window, image


def case_search_copy_double_click(x, args):
    """Type a pattern, Enter; pick a synonym with the keyboard, Alt+C, and read the X
    clipboard; then a double click takes a synonym into the word field."""
    require_tools("xclip")
    run = Run(x, args)
    try:
        window, image = search_abandon(x, args, run, "wine-search.png")
        # Tab from the word field to the root list, again to the synonyms; Down picks the
        # first entry, the root itself, marked: Copy drops the mark.
        x.xdotool("key", "--clearmodifiers", "Tab", "Tab", "Down")
        time.sleep(0.3)
        x.xdotool("key", "--clearmodifiers", "alt+c")
        got = wait_for_clipboard(x, "abandon")
        check(got == "abandon", f"Alt+C on the first synonym put {got!r} on the clipboard")

        # The second synonym, picked with the mouse and copied, then double-clicked: it goes
        # into the word field, all selected, so Ctrl+C there copies exactly that term.
        rows = line_centres(image, list_interior(window, SYNONYM_LIST))
        sx0 = list_interior(window, SYNONYM_LIST)[0]
        check(len(rows) > 1, f"synonym rows at {rows}")
        second_row = (int(sx0 + 20), rows[1])
        click(x, window, second_row)
        x.xdotool("key", "--clearmodifiers", "alt+c")
        deadline, second = time.monotonic() + 5, got
        while time.monotonic() < deadline and second == got:
            second = wait_for_clipboard(x, "", timeout=0.2)
        check(second not in (None, "", "abandon"), f"Alt+C on the second synonym put {second!r}")
        click(x, window, second_row, repeat=2)
        time.sleep(0.5)
        x.xdotool("key", "--clearmodifiers", "ctrl+c")
        got = wait_for_clipboard(x, second)
        check(got == second, f"after a double click on the second synonym ({second!r}) the "
                             f"word field copied {got!r}")
        settled_screenshot(x, window, os.path.join(args.artifacts, "wine-double-click.png"),
                           lambda im: shown(window, im))
        x.press(window.id, "Escape")
        check(run.wait_for_exit() == 0, "exit status after Escape")
    finally:
        run.close()


def case_list_keys(x, args):
    """The lists' own keys: Ctrl+C copies the chosen synonym without its mark, or the chosen
    root; Ctrl+Enter (not the default button) and F2 take the chosen entry into the word
    field, selected, as a double click does."""
    require_tools("xclip")
    run = Run(x, args)
    try:
        window, _ = search_abandon(x, args, run, "wine-list-keys.png")

        def copied(keys, want, what):
            x.xdotool("key", "--clearmodifiers", *keys)
            time.sleep(0.3)
            got = wait_for_clipboard(x, want)
            check(got == want, f"{what} put {got!r} on the clipboard, expected {want!r}")

        # The first synonym is the root itself, marked.
        copied(["Tab", "Tab", "Down", "ctrl+c"], "abandon", "Ctrl+C on the first synonym")
        x.xdotool("key", "--clearmodifiers", "Down", "ctrl+c")
        deadline, second = time.monotonic() + 5, "abandon"
        while time.monotonic() < deadline and second == "abandon":
            second = wait_for_clipboard(x, "", timeout=0.2)
        check(second not in (None, "", "abandon"), f"Ctrl+C on the second synonym put {second!r}")
        copied(["shift+Tab", "ctrl+c"], "abandon", "Ctrl+C in the root list")
        # Back in the synonyms, the second still chosen: Ctrl+Enter fills the word field with
        # it, selected, so Ctrl+C there copies exactly that term (a search would have left
        # "abandon" in the field).
        copied(["Tab", "ctrl+Return", "ctrl+c"], second,
               "Ctrl+Enter on the second synonym, then Ctrl+C in the word field,")
        copied(["Tab", "F2", "ctrl+c"], "abandon",
               "F2 in the root list, then Ctrl+C in the word field,")
        x.press(window.id, "Escape")
        check(run.wait_for_exit() == 0, "exit status after Escape")
    finally:
        run.close()


def case_about_box(x, args):
    """The About box from its button (Alt+A) and from the system menu (Alt+Space, then the
    entry's mnemonic A); Escape and Enter close it; Escape then ends the program."""
    run = Run(x, args)
    try:
        window, _ = main_window(x, args, run, "wine-main-before-about.png")
        for way, keys in (("button", ["alt+a"]), ("system menu", ["alt+space", "a"])):
            before = time.monotonic()
            x.xdotool("windowfocus", "--sync", str(window.id))
            for key in keys:
                x.xdotool("key", "--clearmodifiers", key)
                time.sleep(0.5)
            box = run.wait_for("About Quillarbor", after=before, timeout=15)
            name = "wine-about-box.png" if way == "button" else "wine-about-system-menu.png"
            image = settled_screenshot(x, box, os.path.join(args.artifacts, name),
                                       lambda image: image.rows)
            check(image.distinct_colours() > 2, f"the About box from the {way} is blank")
            x.press(box.id, "Escape")
            check(wait_unmapped(x, box), f"Escape left the About box from the {way} open")
        x.press(window.id, "Escape")
        check(run.wait_for_exit() == 0, "exit status after Escape")
    finally:
        run.close()


def stand_in_records(run):
    """The stand-in viewers' records: the folders among the program's, the working directory
    and its bin that hold one."""
    folders = [run.folder, run.cwd, os.path.join(run.cwd, "bin")]
    return [f for f in folders if os.path.exists(os.path.join(f, "hh-stand-in.txt"))]


def case_help(x, args):
    """Help with the stand-in hh.exe and a Quillarbor.chm beside the program, and another pair
    planted in the working directory (an unpacked download, say): the program's own viewer
    starts, in the program's folder, with the arguments "hh.exe", "Quillarbor.chm"; the planted
    one never runs. With a viewer only in the working directory, which PATH names by relative
    entries too, the error box titled "Quillarbor Error", and nothing runs."""
    run = Run(x, args, viewer=True, apart=True, planted=True)
    try:
        window, _ = main_window(x, args, run, "wine-main-before-help.png")
        x.press(window.id, "alt+h")
        record = os.path.join(run.folder, "hh-stand-in.txt")
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and not os.path.exists(record):
            time.sleep(0.2)
        check(os.path.exists(record), "the program's stand-in hh.exe did not run")
        time.sleep(0.3)
        with open(record, encoding="utf-8") as f:
            lines = f.read().splitlines()
        check(lines[2:] == ["hh.exe", "Quillarbor.chm"],
              f"the viewer got the arguments {lines[2:]}")
        cwd = lines[0].rstrip("\\").lower()
        check(cwd.endswith("\\program"), f"the viewer ran in {lines[0]!r}, not in {run.folder}")
        check(lines[1].lower().endswith("\\program\\hh.exe"),
              f"the viewer that ran is {lines[1]!r}, not the program's own")
        check(stand_in_records(run) == [run.folder],
              f"a planted viewer ran: records in {stand_in_records(run)}")
        x.press(window.id, "Escape")
        check(run.wait_for_exit() == 0, "exit status after Escape")
    finally:
        run.close()

    # Wine puts WINEPATH before the prefix's own PATH: an empty entry, "." and "bin".
    run = Run(x, args, apart=True, planted=True, env={"WINEPATH": ";.;bin"})
    try:
        Run.place_viewer(args, os.path.join(run.cwd, "bin"), "planted")
        window, _ = main_window(x, args, run, "wine-main-before-help-error.png")
        before = time.monotonic()
        x.press(window.id, "alt+h")
        box = run.wait_for("Quillarbor Error", after=before, timeout=15)
        settled_screenshot(x, box, os.path.join(args.artifacts, "wine-help-error.png"),
                           lambda image: image.rows)
        x.press(box.id, "Return")
        check(wait_unmapped(x, box), "Enter left the error box open")
        check(stand_in_records(run) == [], f"a planted viewer ran: {stand_in_records(run)}")
        x.press(window.id, "Escape")
        check(run.wait_for_exit() == 0, "exit status after Escape")
    finally:
        run.close()


def copied_field(x, window):
    """The word field's text: after a search it has the focus, all of it selected."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], env=x.env(),
                   timeout=10)
    x.xdotool("windowfocus", "--sync", str(window.id))
    x.xdotool("key", "--clearmodifiers", "ctrl+c")
    deadline, seen = time.monotonic() + 5, None
    while time.monotonic() < deadline and not seen:
        seen = wait_for_clipboard(x, "", timeout=0.2)
    return seen


def wait_for_field(x, window, expected, timeout=20):
    deadline, seen = time.monotonic() + timeout, None
    while time.monotonic() < deadline:
        seen = copied_field(x, window)
        if seen == expected:
            break
        time.sleep(0.3)
    return seen


def handed_over(x, args, arguments):
    """Starts Quillarbor.exe with arguments beside the running window and checks that it ends
    with status 0 without a window of its own."""
    second = Run(x, args, arguments=arguments)
    try:
        status = second.wait_for_exit(timeout=60)
        check(status == 0, f"{arguments}: exit status {status}\n{second.printed()}")
        mapped = [e for e in second.windows() if e.kind == "map" and e.name == TITLE]
        check(not mapped, f"{arguments} opened a window:\n{describe(mapped)}")
    finally:
        second.close()


def case_hand_over(x, args):
    """A start with a word opens the window with the word searched; a second start with a word,
    and one with --clipboard, hand theirs to that window (WM_COPYDATA) and end at once."""
    require_tools("xclip")
    first = Run(x, args, arguments=["abandon"])
    try:
        window, _ = main_window(x, args, first, "wine-lookup-first.png")
        got = wait_for_field(x, window, "abandon")
        check(got == "abandon", f"started with 'abandon', the word field holds {got!r}")
        handed_over(x, args, ["Zoo"])
        got = wait_for_field(x, window, "zoo")
        check(got == "zoo", f"after 'Zoo' was handed over the word field holds {got!r}")
        shot = os.path.join(args.artifacts, "wine-lookup-handed-over.png")
        image = settled_screenshot(x, window, shot, lambda im: shown(window, im))
        roots, synonyms = shown(window, image)
        check(roots == 1 and synonyms > 3, f"after 'zoo' the lists show {roots} and {synonyms} "
                                           f"lines (see {shot})")
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"  happy\r\nsad",
                       env=x.env(), timeout=10, check=True)
        handed_over(x, args, ["--clipboard"])
        got = wait_for_field(x, window, "happy")
        check(got == "happy", f"after --clipboard the word field holds {got!r}")
        check(first.proc.poll() is None, f"the first window ended: {first.ended()}")
        x.press(window.id, "Escape")
        check(first.wait_for_exit() == 0, "exit status after Escape")
    finally:
        first.close()


# The x range of the check marks in Wine's menus, in the menu's pixels.
WINE_CHECK_COLUMN = (2, 17)
GARDEN_TEXT = b"rose\0flower\0bloom\0tulip\0.0 1 2 -1\n3 1 -1\n."  # rose, tulip


def wine_registry(x, args, *command):
    return subprocess.run(["wine", "reg", *command], env=wine_env(x, args.prefix),
                          capture_output=True, timeout=120)


def case_thesaurus_menu(x, args):
    """The system menu's Thesaurus submenu: the user's thesaurus in %APPDATA%\\Quillarbor
    chosen there (checked, remembered in the registry, searched), a file that is no thesaurus
    chosen with Other file... (its error box, the open one kept), and the next start, without
    a data file beside the program, opening the choice again, checked. The prefix's user
    folder and the program's registry key are the test's own while it runs and removed after."""
    require_tools("xclip")
    user = os.path.join(args.prefix, "drive_c", "users", getpass.getuser(), "AppData",
                        "Roaming", "Quillarbor")
    key = r"HKCU\Software\Quillarbor"
    work = tempfile.mkdtemp(prefix="quillarbor-wine-thesauri-")
    try:
        wine_registry(x, args, "delete", key, "/f")
        os.makedirs(user, exist_ok=True)
        garden = os.path.join(user, "a garden.lzma")
        write_term_file(garden, GARDEN_TEXT)
        broken = os.path.join(work, "not-a-thesaurus.lzma")
        with open(broken, "w", encoding="utf-8") as f:
            f.write("rose,flower\n")

        def open_submenu(window):
            x.xdotool("windowfocus", "--sync", str(window.id))
            for k in ("alt+space", "t"):
                x.xdotool("key", "--clearmodifiers", k)
                time.sleep(0.7)

        def first_root(window, shot):
            image = settled_screenshot(x, window, os.path.join(args.artifacts, shot),
                                       lambda im: shown(window, im))
            rows = line_centres(image, list_interior(window, ROOT_LIST))
            check(rows, f"the root list is empty (see {shot})")
            click(x, window, (int(list_interior(window, ROOT_LIST)[0] + 20), rows[0]))
            x.xdotool("key", "--clearmodifiers", "ctrl+c")
            return rows

        run = Run(x, args)
        try:
            window, _ = main_window(x, args, run, "wine-thesaurus-first.png")
            x.xdotool("windowfocus", "--sync", str(window.id))
            x.xdotool("type", "--delay", "40", "tul*")
            open_submenu(window)
            rows, checked = checked_rows(submenu_picture(
                x, window, os.path.join(args.artifacts, "wine-thesaurus-submenu-first.png")),
                WINE_CHECK_COLUMN)
            check(checked == [1], f"the installed thesaurus, after the user's, should be the "
                                  f"one checked: rows {rows}, checked {checked}")
            x.xdotool("key", "--clearmodifiers", "Return")
            time.sleep(1)
            stored = wine_registry(x, args, "query", key, "/v", "Thesaurus").stdout.decode(
                "utf-8", "replace")
            check("REG_SZ" in stored and stored.rstrip().endswith(r"Quillarbor\a garden.lzma"),
                  f"the registry holds {stored!r}")
            x.press(window.id, "Return")
            time.sleep(1)
            rows = first_root(window, "wine-thesaurus-chosen.png")
            got = wait_for_clipboard(x, "tulip")
            check(got == "tulip" and len(rows) == 1,
                  f"searching 'tul*' in the chosen thesaurus listed {len(rows)} roots, the "
                  f"first {got!r}; expected 'tulip' alone")

            open_submenu(window)
            before = time.monotonic()
            x.xdotool("key", "--clearmodifiers", "o")
            dialog = run.wait_for("Open a Thesaurus", after=before, timeout=20)
            time.sleep(1)
            x.xdotool("windowfocus", "--sync", str(dialog.id))
            x.xdotool("type", "--delay", "20", "Z:" + broken.replace("/", "\\"))
            x.xdotool("key", "--clearmodifiers", "Return")
            box = run.wait_for("Quillarbor Error", after=dialog.time, timeout=20)
            settled_screenshot(x, box, os.path.join(args.artifacts, "wine-thesaurus-error.png"),
                               lambda image: image.rows)
            x.press(box.id, "Return")
            check(wait_unmapped(x, box), "Enter left the error box open")
            rows = first_root(window, "wine-thesaurus-kept.png")
            got = wait_for_clipboard(x, "tulip")
            check(got == "tulip" and len(rows) == 1,
                  f"after the failed load the root list holds {len(rows)} roots, the first "
                  f"{got!r}; expected the search's 'tulip' still")
            x.press(window.id, "Escape")
            check(run.wait_for_exit() == 0, "exit status after Escape")
        finally:
            run.close()

        run = Run(x, args, data=False)
        try:
            window, _ = main_window(x, args, run, "wine-thesaurus-next.png")
            rows = first_root(window, "wine-thesaurus-next.png")
            got = wait_for_clipboard(x, "rose")
            check(got == "rose" and len(rows) == 2,
                  f"the next start lists {len(rows)} roots, the first {got!r}; expected the "
                  f"chosen thesaurus's 2, 'rose' first")
            open_submenu(window)
            x.xdotool("key", "--clearmodifiers", "Down")
            time.sleep(0.5)
            rows, checked = checked_rows(submenu_picture(
                x, window, os.path.join(args.artifacts, "wine-thesaurus-submenu-next.png")),
                WINE_CHECK_COLUMN)
            check(checked == [0], f"the chosen thesaurus, listed first, should be the one "
                                  f"checked: rows {rows}, checked {checked}")
            # Escape closes the submenu, then the menu, then leaves the menu mode that the
            # keyboard opened it in; the fourth ends the program.
            for _ in range(3):
                x.xdotool("key", "--clearmodifiers", "Escape")
                time.sleep(0.3)
            x.press(window.id, "Escape")
            check(run.wait_for_exit() == 0, "exit status after Escape")
        finally:
            run.close()
    finally:
        wine_registry(x, args, "delete", key, "/f")
        shutil.rmtree(user, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)


CASES = {"load_failure_box": case_load_failure_box, "main_window": case_main_window,
         "search_copy_double_click": case_search_copy_double_click,
         "list_keys": case_list_keys,
         "about_box": case_about_box, "help": case_help,
         "thesaurus_menu": case_thesaurus_menu, "hand_over": case_hand_over}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=CASES)
    parser.add_argument("--program", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--viewer")
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()

    def case(args):
        require_tools("wine", "wineserver", "xdotool", "import")
        prepare_prefix(args.prefix)
        try:
            with XSession() as x:
                try:
                    CASES[args.case](x, args)
                finally:
                    stop_wine(args.prefix)
        finally:
            stop_wine(args.prefix)

    return run_case(args.case, case, args)


if __name__ == "__main__":
    sys.exit(main())
