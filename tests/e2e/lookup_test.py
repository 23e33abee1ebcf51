#!/usr/bin/env python3
"""End-to-end tests of looking a word up from outside the window, with the real program on a
private X server: a start with words on its command line, with --selection (the primary
selection and the clipboard set by xclip, another process), and a second start that hands its
word to the window already running, also when that window's socket is stale, when the window
does not answer, and when the socket belongs to another user.

    lookup_test.py CASE --program PATH --cli PATH --artifacts DIR

What a window shows is read as in search_test.py: the number of lines in each list from a
screenshot, and the word field's text through Ctrl+C (after a search the field holds the focus
with all of its text selected). Exit status: 0 pass, 1 fail, 77 skip.
"""

import glob
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from program_run import ProgramRun, describe  # noqa: E402
from search_test import clipboard, wait_for_shown  # noqa: E402
from term_files import build_term_file  # noqa: E402
from test_case import Skipped, check, x_case_main  # noqa: E402

TITLE = "Quillarbor"

# Each term shown has a tall letter or none with a dot, so that the screenshot's bands of ink
# are one a line (the dot of an i over short letters would count as a line of its own).
RECORDS = [
    "big,large,huge,great",
    "zoo,wildlife park,bird house,petting farm",
    "-hood,state,condition",
    "small,little,tiny,wee",
]
ALL = len(RECORDS)
# What the lists show after a search: (roots, synonyms) lines.
BIG, ZOO, HOOD, SMALL = (1, 4), (1, 4), (1, 3), (1, 4)
NOTHING = (1, 0)  # "[no matches]" and an empty synonyms list


class Start(ProgramRun):
    """One start of the program with arguments, in a working directory holding the data."""

    def __init__(self, x, args, data, arguments, env=None):
        super().__init__(x, "quillarbor-e2e-lookup-")
        os.symlink(data, os.path.join(self.cwd, "termData.lzma"))
        self.start([args.program, *arguments], env or x.env())


def field_text(x, window):
    """The word field's text, copied with Ctrl+C while the field has the focus, all selected."""
    x.xdotool("windowfocus", "--sync", str(window.id))
    subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], env=x.env(),
                   timeout=10)
    x.xdotool("key", "--clearmodifiers", "ctrl+c")
    deadline, seen = time.monotonic() + 5, None
    while time.monotonic() < deadline:
        seen = clipboard(x)
        if seen:
            break
        time.sleep(0.1)
    return seen


def expect_window(x, window, shot, lists, field, what):
    now, _ = wait_for_shown(x, window, shot, lists)
    check(now == lists, f"{what}: the lists show {now} lines, expected {lists} (see {shot})")
    if field is not None:
        got = field_text(x, window)
        check(got == field, f"{what}: the word field holds {got!r}, expected {field!r}")


def set_selection(x, which, text):
    """Makes xclip (which stays in the background) own the selection with text."""
    subprocess.run(["xclip", "-selection", which, "-i"], input=text.encode(), env=x.env(),
                   timeout=10, check=True)


def socket_files(x):
    return glob.glob(os.path.join(x.env()["XDG_RUNTIME_DIR"], "quillarbor-handover-*"))


def first_window(x, args, data, word, artifacts, name):
    """A first start, looking word up, once its window shows the word's lists and listens."""
    run = Start(x, args, data, [word])
    window = run.wait_for(TITLE)
    shot = os.path.join(artifacts, name)
    now, _ = wait_for_shown(x, window, shot, BIG if word == "big" else ZOO)
    check(now in (BIG, ZOO), f"the first window shows {now} lines")
    deadline = time.monotonic() + 10
    while not socket_files(x) and time.monotonic() < deadline:
        time.sleep(0.05)
    check(socket_files(x), "the first window made no socket in XDG_RUNTIME_DIR")
    return run, window


def hands_over(x, args, data, arguments, env=None):
    """Starts the program with arguments and checks that it ends with status 0 and maps no
    window of its own: it handed its word over."""
    second = Start(x, args, data, arguments, env)
    try:
        status = second.wait_for_exit(timeout=20)
        check(status == 0, f"{arguments}: {second.ended()}")
        mapped = [e for e in second.windows() if e.kind == "map"]
        check(not mapped, f"{arguments} mapped a window:\n{describe(mapped)}")
    finally:
        second.close()


# The argument table: what the command line asks for, then what the window shows.
ARGUMENT_ROWS = [
    ("one word", ["big"], "big", BIG),
    ("capitals lowered", ["BIG"], "big", BIG),
    ("after --, a word that begins with -", ["--", "-hood"], "-hood", HOOD),
    ("empty words left out", ["", "zoo", ""], "zoo", ZOO),
    ("words joined by one blank", ["bird", "house"], "bird house", NOTHING),
    ("a control byte left out", ["sm\x01all"], "small", SMALL),
    ("a word of 2,000 characters cut to the field's 1,000", ["a" * 2000], "a" * 1000, NOTHING),
    ("a word that matches nothing", ["nothing"], "nothing", NOTHING),
]


def expect_start(x, args, data, arguments, shot, lists, field, name):
    """Starts the program with arguments, checks its window (expect_window), then ends it with
    Escape and checks that it ended with status 0."""
    run = Start(x, args, data, arguments)
    try:
        window = run.wait_for(TITLE)
        expect_window(x, window, os.path.join(args.artifacts, shot), lists, field, name)
        x.press(window.id, "Escape")
        check(run.wait_for_exit() == 0, f"{name}, after Escape: {run.ended()}")
    finally:
        run.close()


def case_arguments(x, args, data):
    for name, arguments, field, lists in ARGUMENT_ROWS:
        expect_start(x, args, data, ["--new-window"] + arguments, "lookup-arguments.png", lists,
                     field, name)
    # Usage errors end at once with status 2, before any window.
    for arguments in (["--selection", "big"], ["--selection", "--clipboard"], ["-x"]):
        done = subprocess.run([args.program, *arguments], env=x.env(), capture_output=True,
                              text=True, timeout=20)
        check(done.returncode == 2 and "usage:" in done.stderr,
              f"{arguments}: status {done.returncode}, stderr {done.stderr!r}")


def case_selection(x, args, data):
    rows = [
        # (name, primary, clipboard, option, field, lists)
        ("the selection's first line, trimmed", "  Big \nzoo", "small", "--selection", "big",
         BIG),
        ("an empty selection falls back to the clipboard", "", "zoo\n", "--selection", "zoo",
         ZOO),
        ("--clipboard reads the clipboard", "big", "\tsmall", "--clipboard", "small", SMALL),
        ("blanks only: a plain start", " \t", " ", "--selection", None, (ALL, 0)),
    ]
    for name, primary, clip, option, field, lists in rows:
        set_selection(x, "primary", primary)
        set_selection(x, "clipboard", clip)
        expect_start(x, args, data, [option], "lookup-selection.png", lists, field, name)


def case_hand_over(x, args, data):
    first, window = first_window(x, args, data, "big", args.artifacts,
                                 "lookup-first-hand-over.png")
    shot = os.path.join(args.artifacts, "lookup-handed-over.png")
    try:
        hands_over(x, args, data, ["zoo"])
        expect_window(x, window, shot, ZOO, "zoo", "a word handed over")
        set_selection(x, "primary", "small\nbig")
        hands_over(x, args, data, ["--selection"])
        expect_window(x, window, shot, SMALL, "small", "a selection handed over")
        # A plain start, and --new-window, open windows of their own.
        for arguments in ([], ["--new-window", "big"]):
            other = Start(x, args, data, arguments)
            try:
                other_window = other.wait_for(TITLE)
                check(other_window.id != window.id, "no second window")
                x.press(other_window.id, "Escape")
                check(other.wait_for_exit() == 0, f"{arguments}: {other.ended()}")
            finally:
                other.close()
        # The first window still takes words after the other windows have gone.
        hands_over(x, args, data, ["big"])
        expect_window(x, window, shot, BIG, "big", "a word handed over after --new-window")
        check(first.proc.poll() is None, f"the first window ended: {first.ended()}")
    finally:
        first.close()


def case_stale_socket(x, args, data):
    """A window killed outright leaves its socket behind; the next start with a word opens a
    window of its own, which takes the socket over."""
    first, _ = first_window(x, args, data, "big", args.artifacts, "lookup-first-stale.png")
    first.proc.kill()
    first.close()
    check(socket_files(x), "the killed window's socket is gone; nothing stale to test")
    second = Start(x, args, data, ["zoo"])
    try:
        window = second.wait_for(TITLE)
        shot = os.path.join(args.artifacts, "lookup-stale.png")
        expect_window(x, window, shot, ZOO, "zoo", "a start over a stale socket")
        hands_over(x, args, data, ["small"])
        expect_window(x, window, shot, SMALL, "small", "a word handed to the new window")
    finally:
        second.close()


def case_window_not_answering(x, args, data):
    """A window that is stopped (as a hung one would be) does not keep a start from opening a
    window of its own."""
    first, _ = first_window(x, args, data, "big", args.artifacts, "lookup-first-hung.png")
    os.kill(first.proc.pid, signal.SIGSTOP)
    try:
        second = Start(x, args, data, ["zoo"])
        try:
            window = second.wait_for(TITLE)
            expect_window(x, window, os.path.join(args.artifacts, "lookup-hung.png"), ZOO,
                          "zoo", "a start beside a window that does not answer")
        finally:
            second.close()
    finally:
        os.kill(first.proc.pid, signal.SIGCONT)
        first.close()


def handover_name(display):
    """The socket's name for a display without Wayland, as the program makes it: every byte
    but letters, digits, '.' and '-' written as %xx."""
    key = "".join(c if c.isascii() and (c.isalnum() or c in ".-") else f"%{ord(c):02x}"
                  for c in "+" + display)
    return "quillarbor-handover-" + key


def listener_as(uid, path):
    """A child process that listens at path as user uid (the socket's owner for SO_PEERCRED is
    who called listen) and writes to a pipe how many bytes its first connection sent."""
    read_end, write_end = os.pipe()
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    pid = os.fork()
    if pid == 0:
        try:
            os.close(read_end)
            os.setuid(uid)
            server.listen(4)
            os.write(write_end, b"L")
            server.settimeout(30)
            got = b""
            try:
                connection, _ = server.accept()
                connection.settimeout(2)
                while chunk := connection.recv(4096):
                    got += chunk
            except OSError:
                pass
            os.write(write_end, str(len(got)).encode())
        finally:
            os._exit(0)
    server.close()
    os.close(write_end)
    check(os.read(read_end, 1) == b"L", "the other user's listener did not start")
    return pid, read_end


def case_other_users_socket(x, args, data):
    """A socket whose listener runs as another user is never sent the word; nor is a socket in
    a runtime folder that others may enter."""
    if os.getuid() != 0:
        raise Skipped("needs root to listen as another user")
    nobody = 65534
    path = os.path.join(x.env()["XDG_RUNTIME_DIR"], handover_name(x.display))
    pid, results = listener_as(nobody, path)
    try:
        start = Start(x, args, data, ["zoo"])
        try:
            window = start.wait_for(TITLE)
            expect_window(x, window, os.path.join(args.artifacts, "lookup-other-user.png"),
                          ZOO, "zoo", "a start beside another user's socket")
        finally:
            start.close()
        sent = os.read(results, 32)
        check(sent == b"0", f"the other user's socket was sent {sent.decode()} bytes")
    finally:
        os.waitpid(pid, 0)
        os.close(results)

    # A runtime folder that everybody may enter is not used: the socket goes to a folder of
    # the program's own under /tmp instead, and this listener, of the same user, hears nothing.
    shared = tempfile.mkdtemp(prefix="quillarbor-shared-runtime-")
    try:
        os.chmod(shared, 0o777)
        env = x.env(XDG_RUNTIME_DIR=shared)
        path = os.path.join(shared, handover_name(x.display))
        pid, results = listener_as(os.getuid(), path)
        try:
            start = Start(x, args, data, ["zoo"], env)
            try:
                window = start.wait_for(TITLE)
                expect_window(x, window, os.path.join(args.artifacts, "lookup-shared.png"),
                              ZOO, None, "a start with a shared runtime folder")
            finally:
                start.close()
            # Unblock the listener, which would otherwise wait for its 30 seconds.
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as poke:
                poke.connect(path)
            sent = os.read(results, 32)
            check(sent == b"0", f"the socket in the shared folder was sent {sent.decode()} bytes")
        finally:
            os.waitpid(pid, 0)
            os.close(results)
    finally:
        shutil.rmtree(shared, ignore_errors=True)


def with_data(case):
    """The case run with the thesaurus of RECORDS, built in a folder of its own."""
    def run(x, args):
        work = tempfile.mkdtemp(prefix="quillarbor-e2e-lookup-data-")
        try:
            data = os.path.join(work, "termData.lzma")
            build_term_file(args.cli, RECORDS, data)
            case(x, args, data)
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return run


CASES = {name: with_data(case) for name, case in {
    "arguments": case_arguments,
    "selection": case_selection,
    "hand_over": case_hand_over,
    "stale_socket": case_stale_socket,
    "window_not_answering": case_window_not_answering,
    "other_users_socket": case_other_users_socket,
}.items()}


def main():
    return x_case_main(CASES, ("xdotool", "import", "xclip"))


if __name__ == "__main__":
    sys.exit(main())
