#!/usr/bin/env python3
"""Tests of the help as the build folder holds it: hh.exe, the launcher, run as the real
script, and the pages beside it.

    help_test.py CASE --launcher PATH

PATH is the launcher beside the data file in the build folder, with its pages in help/. Each
case runs it with a PATH of its own: stand-ins for xdg-open and notify-send in a scratch folder
(shell scripts that record their arguments and their session), then a copy of the system's
commands without the real xdg-open and notify-send, so that nothing is opened on the desktop.
Exit status: 0 pass, 1 fail, 77 skip (no X server or xmessage for the case that needs them).
"""

import argparse
import html.parser
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse

TIMEOUT = 20  # seconds; the launcher returns within about one
# The commands through which the launcher reaches the desktop, kept off the PATH of every case
# unless it puts a stand-in (or the real one) there itself.
DESKTOP_COMMANDS = ("xdg-open", "notify-send", "zenity", "kdialog", "xmessage")


HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for_file(path, timeout=5):
    """The file's text once it exists and is not empty ('' after timeout seconds)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(path) and os.path.getsize(path) > 0:
            time.sleep(0.05)  # let the writer finish its line
            with open(path, encoding="utf-8") as f:
                return f.read()
        time.sleep(0.05)
    return ""


class Scratch:
    """A scratch folder with a PATH of stand-ins followed by the system's commands."""

    STAND_IN = """#!/bin/sh
# Records its arguments, one a line, and its process and session.
printf '%s\\n' "$@" >"{record}.args"
ps -o sid= -p $$ | tr -d ' ' >"{record}.sid"
echo $$ >"{record}.pid"
{then}
"""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="quillarbor-help-")
        self.stand_ins = os.path.join(self.path, "stand-ins")
        self.system = os.path.join(self.path, "system")
        os.mkdir(self.stand_ins)
        os.mkdir(self.system)
        # Every command of the current PATH except those that reach the desktop.
        for folder in os.environ.get("PATH", "/usr/bin:/bin").split(":"):
            if not os.path.isdir(folder):
                continue
            for name in os.listdir(folder):
                target = os.path.join(folder, name)
                link = os.path.join(self.system, name)
                if name in DESKTOP_COMMANDS or os.path.lexists(link):
                    continue
                if os.path.isfile(target) and os.access(target, os.X_OK):
                    os.symlink(target, link)
        self.pids = []

    def stand_in(self, name, then="exit 0"):
        """Puts a recording stand-in for name on the PATH; then is its last shell line."""
        record = os.path.join(self.path, name)
        script = os.path.join(self.stand_ins, name)
        with open(script, "w", encoding="utf-8") as f:
            f.write(self.STAND_IN.format(record=record, then=then))
        os.chmod(script, 0o755)

    def forget(self, name):
        for what in ("args", "sid", "pid"):
            record = os.path.join(self.path, f"{name}.{what}")
            if os.path.exists(record):
                os.remove(record)

    def recorded(self, name, what="args", timeout=5):
        return wait_for_file(os.path.join(self.path, f"{name}.{what}"), timeout)

    def env(self, extra_path=(), **more):
        env = dict(os.environ)
        env.pop("XDG_DATA_DIRS", None)
        env["PATH"] = ":".join([self.stand_ins, *extra_path, self.system])
        env.update(more)
        return env

    def run(self, argv, cwd, env):
        try:
            proc = subprocess.run(argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                  capture_output=True, text=True, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            return None, f"(still running after {TIMEOUT} s)"
        return proc.returncode, proc.stderr

    def cleanup(self):
        for name in DESKTOP_COMMANDS:
            pid = self.recorded(name, "pid", timeout=0)
            if pid.strip():
                try:
                    os.kill(int(pid), signal.SIGKILL)
                except ProcessLookupError:
                    pass
        shutil.rmtree(self.path, ignore_errors=True)


def real_page(folder):
    return os.path.join(os.path.realpath(folder), "index.html")


def case_opens_first_page(args, s):
    """As Quillarbor starts it (its path, argv[0] "hh.exe") from another folder, from the
    working directory and along PATH from elsewhere, with any help file name or none, the
    viewer gets the absolute path of help/index.html."""
    folder = os.path.dirname(os.path.abspath(args.launcher))
    want = real_page(os.path.join(folder, "help"))
    check(os.path.isfile(want), f"no first page at {want}")
    s.stand_in("xdg-open")
    elsewhere = os.path.join(s.path, "elsewhere")
    os.mkdir(elsewhere)
    # Quillarbor starts the launcher by the path it found it at, from whatever folder it was
    # started in, with "hh.exe" as the launcher's own name.
    launcher = os.path.join(folder, "hh.exe")
    as_quillarbor = [sys.executable, "-c",
                     f"import os; os.execv({launcher!r}, ['hh.exe', 'Quillarbor.chm'])"]
    rows = [
        ("as Quillarbor starts it, from another folder", as_quillarbor, elsewhere, ()),
        ("working directory", ["./hh.exe", "Quillarbor.chm"], folder, ()),
        ("along PATH", ["hh.exe", "Quillarbor.chm"], elsewhere, (folder,)),
        ("another help file name", ["./hh.exe", "Other Name.chm"], folder, ()),
        ("no help file name", ["./hh.exe"], folder, ()),
    ]
    for name, argv, cwd, extra in rows:
        s.forget("xdg-open")
        status, err = s.run(argv, cwd, s.env(extra))
        got = s.recorded("xdg-open").splitlines()
        check(status == 0 and got == [want],
              f"{name}: {argv} in {cwd}\n  got status {status}, viewer arguments {got}, "
              f"stderr {err!r}\n  expected status 0, viewer arguments {[want]}")


def case_finds_installed_pages(args, s):
    """A launcher without help/ beside it takes quillarbor/help from the first data folder
    that has it."""
    s.stand_in("xdg-open")
    bindir = os.path.join(s.path, "bin")
    os.mkdir(bindir)
    shutil.copy2(args.launcher, bindir)
    installed = os.path.join(s.path, "share", "quillarbor", "help")
    os.makedirs(installed)
    shutil.copy2(os.path.join(os.path.dirname(args.launcher), "help", "index.html"), installed)
    data_dirs = ":".join([os.path.join(s.path, "none"), "", os.path.join(s.path, "share")])
    status, err = s.run([os.path.join(bindir, "hh.exe"), "Quillarbor.chm"], s.path,
                        s.env(XDG_DATA_DIRS=data_dirs))
    want = real_page(installed)
    got = s.recorded("xdg-open").splitlines()
    check(status == 0 and got == [want],
          f"XDG_DATA_DIRS={data_dirs}\n  got status {status}, viewer arguments {got}, "
          f"stderr {err!r}\n  expected status 0, viewer arguments {[want]}")


def case_returns_while_viewer_runs(args, s):
    """A viewer that keeps running (a browser started by xdg-open) does not hold the
    launcher: it returns 0 while the viewer still runs, in a session of its own."""
    s.stand_in("xdg-open", then="exec sleep 60")
    folder = os.path.dirname(os.path.abspath(args.launcher))
    status, err = s.run(["./hh.exe", "Quillarbor.chm"], folder, s.env())
    pid = int(s.recorded("xdg-open", "pid") or 0)
    check(status == 0, f"got status {status}, stderr {err!r}; expected 0")
    check(pid > 0, "the viewer was never started")
    try:
        os.kill(pid, 0)
        running = True
    except ProcessLookupError:
        running = False
    check(running, "the viewer had ended when the launcher returned")
    viewer_sid = s.recorded("xdg-open", "sid").strip()
    own_sid = str(os.getsid(0))
    check(viewer_sid != own_sid,
          f"the viewer runs in the caller's session {own_sid}; expected a session of its own")


def case_reports_failure(args, s):
    """Where no viewer can be started, the launcher exits non-zero and says why on standard
    error and, where notify-send exists, in a notification titled "Quillarbor Help"."""
    folder = os.path.dirname(os.path.abspath(args.launcher))
    failing = ("echo 'xdg-open: 882: www-browser: not found' >&2; "
               "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3")
    rows = [
        # name, xdg-open stand-in (None: none on PATH), notify-send, what the message says
        ("no xdg-open", None, True, "xdg-open, which opens web pages on the desktop, was not found"),
        ("no xdg-open, no notify-send", None, False, "xdg-open"),
        ("xdg-open fails", failing, True, "(status 3: xdg-open: no method available"),
        ("xdg-open fails, no notify-send", failing, False, "status 3"),
    ]
    for name, viewer, notify, says in rows:
        for stand_in in os.listdir(s.stand_ins):
            os.remove(os.path.join(s.stand_ins, stand_in))
        s.forget("xdg-open")
        s.forget("notify-send")
        if viewer is not None:
            s.stand_in("xdg-open", then=viewer)
        if notify:
            s.stand_in("notify-send")
        status, err = s.run(["./hh.exe", "Quillarbor.chm"], folder, s.env())
        check(status != 0 and "Quillarbor Help cannot be shown" in err and says in err,
              f"{name}\n  got status {status}, stderr {err!r}\n"
              f"  expected a non-zero status and a message with {says!r}")
        if notify:
            message = err.strip().removeprefix("hh.exe: ")
            got = s.recorded("notify-send").splitlines()
            check(got[-2:] == ["Quillarbor Help", message],
                  f"{name}\n  got notification {got}\n"
                  f"  expected ... 'Quillarbor Help', {message!r}")


def case_shows_failure_in_a_window(args, s):
    """On a desktop without notifications, a viewer that fails brings up a message window
    (the real xmessage, on a private X server) that gives the reason: the launcher still
    returns at once with a non-zero status, and the window stays until it is closed."""
    sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
    from xsession import Unavailable, XSession
    xmessage = shutil.which("xmessage")
    if not xmessage:
        print("SKIP: xmessage (x11-utils) is not installed")
        return SKIP
    folder = os.path.dirname(os.path.abspath(args.launcher))
    s.stand_in("xdg-open", then="echo 'xdg-open: no method available' >&2; exit 4")
    # The real xmessage, behind a stand-in that records what it is asked to show.
    s.stand_in("xmessage", then=f'exec {xmessage} "$@"')
    try:
        with XSession() as x:
            status, err = s.run(["./hh.exe", "Quillarbor.chm"], folder, s.env(DISPLAY=x.display))
            check(status == 1 and "xdg-open failed (status 4" in err,
                  f"got status {status}, stderr {err!r}; expected 1 and the reason")
            window = x.wait_for_map("Quillarbor Help", 20)
            shown = " ".join(s.recorded("xmessage").split())
            check(window is not None,
                  f"no window titled 'Quillarbor Help' appeared; xmessage was given {shown!r}")
            check("xdg-open failed (status 4: xdg-open: no method available)" in shown,
                  f"the window shows {shown!r}, not the reason")
            x.press(window.id, "Return")
            closed = x.wait_for(lambda e: e.id == window.id and e.kind != "map", 10)
            check(closed is not None, "the message window did not close on Enter")
    except Unavailable as reason:
        print(f"SKIP: {reason}")
        return SKIP
    return 0


def case_reports_missing_pages(args, s):
    """A launcher that finds no pages says so and starts no viewer."""
    s.stand_in("xdg-open")
    bindir = os.path.join(s.path, "bin")
    os.mkdir(bindir)
    shutil.copy2(args.launcher, bindir)
    status, err = s.run([os.path.join(bindir, "hh.exe"), "Quillarbor.chm"], s.path,
                        s.env(XDG_DATA_DIRS=os.path.join(s.path, "none")))
    check(status != 0 and "pages were not found" in err,
          f"got status {status}, stderr {err!r}\n"
          f"  expected a non-zero status and 'pages were not found'")
    check(s.recorded("xdg-open", timeout=0.5) == "", "a viewer was started without pages")


class _Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.links = []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("href", "src") and value:
                self.links.append(value)


def case_pages_hold_their_links(args, s):
    """Every page, style sheet and picture that a page refers to is there beside it, and no
    page reaches outside the help (the pages must work from any folder, offline)."""
    help_dir = os.path.join(os.path.dirname(os.path.abspath(args.launcher)), "help")
    pages = sorted(f for f in os.listdir(help_dir) if f.endswith(".html"))
    check("index.html" in pages, f"no index.html among {pages}")
    problems = []
    for page in pages:
        parser = _Links()
        with open(os.path.join(help_dir, page), encoding="utf-8") as f:
            parser.feed(f.read())
        for link in parser.links:
            target = urllib.parse.urlsplit(link)
            if target.scheme or target.netloc or target.path.startswith("/"):
                problems.append(f"{page}: {link!r} points outside the help")
            elif target.path and not os.path.isfile(os.path.join(help_dir, target.path)):
                problems.append(f"{page}: {link!r} is missing")
    check(not problems, "\n  ".join(["broken links:", *problems]))


CASES = {name[len("case_"):]: f for name, f in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--launcher", required=True)
    args = parser.parse_args()
    s = Scratch()
    try:
        if CASES[args.case](args, s) == SKIP:
            return SKIP
    except Failure as failure:
        print(f"FAIL {args.case}: {failure}", file=sys.stderr)
        return 1
    finally:
        s.cleanup()
    print(f"ok {args.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
