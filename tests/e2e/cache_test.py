#!/usr/bin/env python3
"""End-to-end test of the window's cache on a private X server: the window opens on a warm
cache, another program cuts the cache file short and writes garbage into it, and the window's
searches still show what they show without any cache, and it stays up.

    cache_test.py CASE --program PATH --cli PATH --artifacts DIR

The lists are compared as pictures with those of the same searches in a window started with
the cache turned off (QUILLARBOR_NO_CACHE=1), and their lengths with what quillarbor-cli
prints. Exit status: 0 pass, 1 fail, 77 skip.
"""

import fcntl
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from program_run import ProgramRun  # noqa: E402
from search_test import click, line_centres, shown  # noqa: E402
from term_files import build_term_file  # noqa: E402
from test_case import Failure, Skipped, check, x_case_main  # noqa: E402
from window_test import (ROOT_LIST, SYNONYM_LIST, TITLE, list_interior,  # noqa: E402
                         settled_screenshot)

SYLLABLES = ["ba", "ce", "di", "fo", "gu", "ha", "ke", "li",
             "mo", "nu", "pa", "re", "si", "to", "vu", "za"]
COUNT = 4000


def word(n):
    """Four syllables, one for each hex digit of n."""
    return "".join(SYLLABLES[(n >> shift) & 15] for shift in (12, 8, 4, 0))


def records():
    """A made-up thesaurus of COUNT records, with the three that hold "happy" spread over it,
    so that the searches read terms and numbers from all over the cache."""
    special = {COUNT // 5: "glad,happy,pleased",
               COUNT // 2: "happy,glad,cheerful,joyful,content",
               COUNT - 1: "cheerful,happy,sunny"}
    return [special.get(i, f"{word(i)},{word((i * 31 + 7) % COUNT)},{word((i * 17 + 3) % COUNT)}")
            for i in range(COUNT)]


def type_and_enter(x, window, image):
    x.xdotool("type", "--delay", "40", "happy")
    x.xdotool("key", "Return")


def find_by_synonym(x, window, image):
    x.xdotool("key", "--clearmodifiers", "alt+s")


def choose_first_root(x, window, image):
    box = list_interior(window, ROOT_LIST)
    click(x, window, (int(box[0] + 20), line_centres(image, box)[0]))


# The steps, each named: the word "happy" and Enter (its root and synonyms), the same word with
# "Find Roots With This Synonym" (the roots that hold it, none chosen), and a click on the first
# of those (its synonyms).
STEPS = [("roots", type_and_enter), ("reverse", find_by_synonym), ("chosen", choose_first_root)]

# A cache made within seconds of the data file's last change is written again, marked settled,
# by the first start that finds the change old enough, while that start maps the file its copy
# replaces. The data file is left older than this before the cache is made, so that the window
# maps the very file that the test then cuts.
IDENTITY_SETTLED = 3.0


def cli_lines(args, *command):
    """The lines quillarbor-cli prints for command, with the cache turned off."""
    done = subprocess.run([args.cli, *command], capture_output=True, text=True, timeout=60,
                          env=dict(os.environ, QUILLARBOR_NO_CACHE="1"))
    check(done.returncode == 0, f"quillarbor-cli {' '.join(command)}: {done.stderr}")
    return done.stdout.splitlines()


def expected_counts(args, data):
    """How many entries each search leaves in the two lists, by quillarbor-cli."""
    roots = cli_lines(args, "--data", data, "roots", "happy")
    synonyms = cli_lines(args, "--data", data, "synonyms", roots[0])
    by_synonym = cli_lines(args, "--data", data, "reverse", "happy")
    first = cli_lines(args, "--data", data, "synonyms", by_synonym[0])
    return {"roots": (len(roots), len(synonyms)), "reverse": (len(by_synonym), 0),
            "chosen": (len(by_synonym), len(first))}


def lists_of(window, image):
    """The pixels inside the two lists, rows of bytes."""
    crops = []
    for rect in (ROOT_LIST, SYNONYM_LIST):
        x0, y0, x1, y1 = (int(v) for v in list_interior(window, rect))
        crops.append(tuple(row[3 * x0:3 * x1] for row in image.rows[y0:y1]))
    return tuple(crops)


class Window(ProgramRun):
    """The program started on data, with the variables of extra added to its environment."""

    def __init__(self, x, args, data, **extra):
        super().__init__(x, "quillarbor-e2e-cache-")
        self.start([args.program, "--data", data], x.env(**extra))


def search_all(x, run, window, counts, artifacts, label, cut=None):
    """Runs STEPS in the open window (cut, if given, just before) and returns the lists'
    pixels after each, once they hold as many entries as quillarbor-cli said."""
    shot = os.path.join(artifacts, f"cache-{label}.png")
    image = settled_screenshot(x, window, shot, lambda image: shown(window, image))
    if cut:
        cut()
    x.xdotool("windowfocus", "--sync", str(window.id))
    pictures = []
    for name, step in STEPS:
        step(x, window, image)
        shot = os.path.join(artifacts, f"cache-{label}-{name}.png")
        deadline, now = time.monotonic() + 20, None
        while time.monotonic() < deadline:
            check(run.proc.poll() is None, f"{label}: the program ended: {run.ended()}")
            try:
                image = settled_screenshot(x, window, shot, lambda im: lists_of(window, im))
            except subprocess.TimeoutExpired:
                # import waits in vain for a window whose program has just died.
                raise Failure(f"{label}: no picture of the window after the {name} step; "
                              f"{run.ended() or 'it still runs'}") from None
            now = shown(window, image)
            if now == counts[name]:
                break
            time.sleep(0.2)
        check(now == counts[name], f"{label}: after the {name} search the lists show {now} "
                                   f"entries, quillarbor-cli {counts[name]} (see {shot})")
        check(run.proc.poll() is None, f"{label}: the program ended: {run.ended()}")
        pictures.append(lists_of(window, image))
    return pictures


def only_cache():
    folder = os.path.join(os.environ["XDG_CACHE_HOME"], "quillarbor")
    names = [n for n in os.listdir(folder) if n.startswith("termdata-") and n.endswith(".cache")]
    check(len(names) == 1, f"the cache folder holds {names}")
    return os.path.join(folder, names[0])


def holds_read_lease(pid, inode):
    """Whether process pid holds a read lease on the file with number inode (/proc/locks)."""
    with open("/proc/locks") as locks:
        for line in locks:
            fields = line.split()  # 1: LEASE ACTIVE READ 8639 fe:00:10952904 0 EOF
            if (len(fields) >= 6 and fields[1] == "LEASE" and fields[3] == "READ" and
                    fields[4] == str(pid) and fields[5].rsplit(":", 1)[-1] == str(inode)):
                return True
    return False


def leases_granted(folder):
    """Whether this file system grants read leases at all (a probe file of the folder's own)."""
    probe = os.path.join(folder, "lease-probe")
    with open(probe, "wb") as f:
        f.write(b"x")
    fd = os.open(probe, os.O_RDONLY)
    try:
        fcntl.fcntl(fd, getattr(fcntl, "F_SETLEASE", 1024), fcntl.F_RDLCK)
        return True
    except OSError:
        return False
    finally:
        os.close(fd)
        os.remove(probe)


def garbage(size):
    return random.Random(size).randbytes(size)


def cut_open_truncating(path):
    """open(O_TRUNC), then garbage as long as the file was."""
    size = os.path.getsize(path)
    fd = os.open(path, os.O_WRONLY | os.O_TRUNC)
    try:
        os.write(fd, garbage(size))
    finally:
        os.close(fd)


def cut_truncating_by_name(path):
    """truncate() of the path, then garbage as long as the file was."""
    size = os.path.getsize(path)
    os.truncate(path, 0)
    with open(path, "r+b") as f:
        f.write(garbage(size))


CUTS = [("open-truncating", cut_open_truncating), ("truncate", cut_truncating_by_name)]


def case_cut_under_window(x, args):
    work = tempfile.mkdtemp(prefix="quillarbor-e2e-cache-")
    try:
        data = os.path.join(work, "termData.lzma")
        build_term_file(args.cli, records(), data)
        counts = expected_counts(args, data)

        run = Window(x, args, data, QUILLARBOR_NO_CACHE="1")
        try:
            window = run.wait_for(TITLE)
            reference = search_all(x, run, window, counts, args.artifacts, "without")
        finally:
            run.close()

        info = os.stat(data)
        left = max(info.st_mtime, info.st_ctime) + IDENTITY_SETTLED + 1 - time.time()
        if left > 0:
            time.sleep(left)
        for label, cut in CUTS:
            warm = subprocess.run([args.cli, "--data", data, "info"], capture_output=True,
                                  text=True, timeout=60)
            check(warm.returncode == 0, f"quillarbor-cli info: {warm.stderr}")
            cache = only_cache()
            run = Window(x, args, data)
            try:
                window = run.wait_for(TITLE)
                if not leases_granted(os.path.dirname(cache)):
                    raise Skipped("this file system grants no leases; the window reads its "
                                  "cache instead of mapping it")
                check(holds_read_lease(run.proc.pid, os.stat(cache).st_ino),
                      f"{label}: the window holds no read lease on its cache")
                pictures = search_all(x, run, window, counts, args.artifacts, label,
                                      cut=lambda: cut(cache))
                for (name, _), got, want in zip(STEPS, pictures, reference):
                    check(got == want, f"{label}: after the {name} search the lists differ from "
                                       f"those without the cache (see cache-{label}-{name}.png "
                                       f"and cache-without-{name}.png)")
                x.press(window.id, "Escape")
                check(run.wait_for_exit() == 0, f"{label}: after Escape: {run.ended()}")
            finally:
                run.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)


CASES = {"cut_under_window": case_cut_under_window}


def main():
    return x_case_main(CASES, ("xdotool", "import"))


if __name__ == "__main__":
    sys.exit(main())
