#!/usr/bin/env python3
"""Tests of an installation under a prefix of its own, used from another folder: the
programs look for their data and the help launcher in the installed data folder that the
build's install prefix gives, so the case "installs" configures, builds and installs the
source tree with a scratch prefix (no DESTDIR: the folders compiled in are the real ones).

    installed_test.py CASE --source DIR --work DIR --prefix DIR --version V
                           [--thesaurus FILE --cxx PATH --build-type T --jobs N]

The other cases (which ctest runs after "installs", through a fixture) start the installed
programs in an empty folder that stands for the user's home. Exit status: 0 pass, 1 fail, 77
skip (a tool the case needs is missing).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from test_case import check, require_tools, run_case  # noqa: E402
from xsession import XSession  # noqa: E402

TITLE = "Quillarbor"
START_TIMEOUT = 30  # seconds for a window to appear


def case_installs(args):
    """A build configured with the scratch prefix installs every file under it."""
    require_tools("cmake")
    shutil.rmtree(args.prefix, ignore_errors=True)
    configure = ["cmake", "-S", args.source, "-B", args.work,
                 f"-DCMAKE_INSTALL_PREFIX={args.prefix}", f"-DCMAKE_BUILD_TYPE={args.build_type}",
                 "-DBUILD_TESTING=OFF", "-DQUILLARBOR_BENCH=OFF",
                 f"-DQUILLARBOR_THESAURUS_SOURCE={args.thesaurus}"]
    if args.cxx:
        configure.append(f"-DCMAKE_CXX_COMPILER={args.cxx}")
    for step in (configure,
                 ["cmake", "--build", args.work, "--parallel", str(args.jobs)],
                 ["cmake", "--install", args.work]):
        done = subprocess.run(step, capture_output=True, text=True, timeout=1500)
        check(done.returncode == 0,
              f"{' '.join(step)} failed:\n{done.stdout[-3000:]}\n{done.stderr[-3000:]}")
    for installed in ("bin/quillarbor", "bin/quillarbor-cli", "share/quillarbor/termData.lzma",
                      "share/quillarbor/hh.exe", "share/quillarbor/help/index.html"):
        check(os.path.isfile(os.path.join(args.prefix, installed)), f"no {installed} installed")


class Home:
    """An empty folder to start the programs in, with a small data file of its own beside
    it (not in it) for --data."""

    def __enter__(self):
        self.root = tempfile.mkdtemp(prefix="quillarbor-home-")
        self.path = os.path.join(self.root, "home")
        os.mkdir(self.path)
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.root, ignore_errors=True)
        return False

    def small_data(self, cli):
        text = os.path.join(self.root, "small.txt")
        with open(text, "w", encoding="utf-8") as f:
            f.write("big,large,huge\n")
        data = os.path.join(self.root, "small.lzma")
        done = subprocess.run([cli, "build", text, data], capture_output=True, text=True,
                              timeout=60)
        check(done.returncode == 0, f"build of the small data failed: {done.stderr}")
        return data


def program(args, name):
    return os.path.join(args.prefix, "bin", name)


def run(argv, cwd, env=None, timeout=60):
    return subprocess.run(argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=timeout)


def case_cli_from_elsewhere(args):
    """The installed quillarbor-cli, started in a folder without data, reads the installed
    data; --data FILE and --data=FILE read another file instead."""
    cli = program(args, "quillarbor-cli")
    with Home() as home:
        small = home.small_data(cli)
        rows = [
            ("installed data", [cli, "info"], "terms 103305\nrecords 30259\n"),
            ("installed data searched", [cli, "roots", "happy"], "happy\n"),
            ("--data FILE", [cli, "--data", small, "info"], "terms 3\nrecords 1\n"),
            ("--data=FILE", [cli, f"--data={small}", "info"], "terms 3\nrecords 1\n"),
        ]
        for name, argv, want in rows:
            done = run(argv, home.path)
            check(done.returncode == 0 and done.stdout.startswith(want),
                  f"{name}: {argv} in {home.path}\n  got status {done.returncode}, output "
                  f"{done.stdout[:200]!r}, stderr {done.stderr!r}\n  expected 0 and {want!r}")


class Window:
    """One start of the installed window in a folder, on the display of x, with a PATH
    whose first folder holds a stand-in xdg-open that records the page it is given; with
    relative_path, PATH also has an empty entry, "." and "bin", which name the folder."""

    def __init__(self, x, args, cwd, *options, relative_path=False):
        self.bin = tempfile.mkdtemp(prefix="quillarbor-viewer-")
        self.record = os.path.join(self.bin, "opened")
        with open(os.path.join(self.bin, "xdg-open"), "w", encoding="utf-8") as f:
            f.write(f"#!/bin/sh\nprintf '%s\\n' \"$@\" >'{self.record}'\n")
        os.chmod(os.path.join(self.bin, "xdg-open"), 0o755)
        # Nothing on this PATH is called hh.exe: Help must find the installed launcher.
        system = [d for d in os.environ.get("PATH", "/usr/bin:/bin").split(":")
                  if d and not os.path.exists(os.path.join(d, "hh.exe"))]
        relative = ["", ".", "bin"] if relative_path else []
        env = x.env(PATH=":".join([self.bin, *relative, *system]))
        env.pop("XDG_DATA_DIRS", None)
        self.x = x
        self.started = time.monotonic()
        self.output = tempfile.TemporaryFile()
        self.proc = subprocess.Popen([program(args, "quillarbor"), *options], cwd=cwd, env=env,
                                     stdin=subprocess.DEVNULL, stdout=self.output,
                                     stderr=subprocess.STDOUT)

    def printed(self):
        self.output.seek(0)
        return self.output.read().decode(errors="replace")[-3000:]

    def wait_for_window(self):
        window = self.x.wait_for(lambda e: e.kind == "map" and e.name == TITLE and
                                 e.time >= self.started, START_TIMEOUT)
        check(window is not None, f"no window titled {TITLE!r} within {START_TIMEOUT} s; "
                                  f"exit status {self.proc.poll()}; output:\n{self.printed()}")
        return window

    def wait_for_exit(self, timeout=10):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def opened(self, timeout=10):
        """The viewer's arguments once the stand-in has run ([] if it never did)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(self.record) and os.path.getsize(self.record) > 0:
                time.sleep(0.05)  # let the stand-in finish its line
                with open(self.record, encoding="utf-8") as f:
                    return f.read().splitlines()
            time.sleep(0.05)
        return []

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        shutil.rmtree(self.bin, ignore_errors=True)


def plant_viewer(folder, record):
    """A runnable hh.exe in folder that writes record when it runs."""
    os.makedirs(folder, exist_ok=True)
    viewer = os.path.join(folder, "hh.exe")
    with open(viewer, "w", encoding="utf-8") as f:
        f.write(f"#!/bin/sh\necho \"$0\" >>'{record}'\n")
    os.chmod(viewer, 0o755)


def case_window_from_elsewhere(args):
    """The installed window, started in a folder without data, opens on the installed data;
    its Help button starts the installed launcher, which hands the installed first page to
    the viewer, and not the hh.exe that lies in that folder (an unpacked download, say), even
    though PATH names the folder by relative entries; Escape ends the program with status 0
    (the load-failure box would give 1)."""
    require_tools("xdotool")
    with Home() as home, XSession() as x:
        planted_ran = os.path.join(home.root, "planted-ran")
        plant_viewer(home.path, planted_ran)
        plant_viewer(os.path.join(home.path, "bin"), planted_ran)
        window = Window(x, args, home.path, relative_path=True)
        try:
            main = window.wait_for_window()
            x.press(main.id, "alt+h")
            want = [os.path.join(os.path.realpath(args.prefix), "share/quillarbor/help/index.html")]
            got = window.opened()
            check(got == want, f"Help opened {got}, expected {want}; output:\n{window.printed()}")
            check(not os.path.exists(planted_ran), "Help ran the hh.exe of the working folder")
            x.press(main.id, "Escape")
            status = window.wait_for_exit()
            check(status == 0, f"exit status {status} after Escape; output:\n{window.printed()}")
        finally:
            window.close()


def case_window_options(args):
    """The installed window's options: --version and --help print and end with 0 without a
    display; an unknown option gives a short usage and 2 without a window; --data FILE and
    --data=FILE read that file rather than the installed one (a missing one brings the
    load-failure box, which ends the program with 1)."""
    require_tools("xdotool")
    quillarbor = program(args, "quillarbor")
    no_display = {k: v for k, v in os.environ.items()
                  if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    with Home() as home:
        rows = [
            ("--version", ["--version"], 0, f"quillarbor {args.version}\n", ""),
            ("--help", ["--help"], 0, "usage: quillarbor [--data FILE]", ""),
            ("unknown option", ["--bogus"], 2, "", "quillarbor: unknown option '--bogus'\n"
                                                   "usage: quillarbor [--data FILE]"),
            ("an operand", ["words"], 2, "", "quillarbor: unexpected argument 'words'"),
            ("--data without FILE", ["--data"], 2, "", "quillarbor: --data needs a FILE"),
        ]
        for name, options, status, out, err in rows:
            done = run([quillarbor, *options], home.path, env=no_display)
            check(done.returncode == status and done.stdout.startswith(out) and err in done.stderr,
                  f"{name}: got status {done.returncode}, output {done.stdout!r}, stderr "
                  f"{done.stderr!r}\n  expected {status}, output from {out!r}, stderr with {err!r}")

        small = home.small_data(program(args, "quillarbor-cli"))
        missing = os.path.join(home.root, "missing.lzma")
        with XSession() as x:
            done = run([quillarbor, "--bogus"], home.path, env=x.env())
            check(done.returncode == 2 and not x.mapped(),
                  f"--bogus on a display: status {done.returncode}, windows {x.mapped()}")
            for options, key, want in ((["--data", missing], "Return", 1),
                                       ([f"--data={missing}"], "Return", 1),
                                       (["--data", small], "Escape", 0),
                                       ([f"--data={small}"], "Escape", 0)):
                window = Window(x, args, home.path, *options)
                try:
                    shown = window.wait_for_window()
                    x.press(shown.id, key)
                    status = window.wait_for_exit()
                    check(status == want, f"{options}: exit status {status} after {key}, "
                                          f"expected {want}; output:\n{window.printed()}")
                finally:
                    window.close()


CASES = {name[len("case_"):]: f for name, f in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--thesaurus", default="")
    parser.add_argument("--cxx", default="")
    parser.add_argument("--build-type", default="RelWithDebInfo")
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    return run_case(args.case, CASES[args.case], args)


if __name__ == "__main__":
    sys.exit(main())
