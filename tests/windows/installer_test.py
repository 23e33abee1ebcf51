#!/usr/bin/env python3
"""Tests of what a Windows user is given, under Wine: the setup program and the portable zip.

    installer_test.py CASE [--setup EXE] [--zip ZIP] [--forbid FOLDER]... [--also FILE]...
                      --files DIR --artifacts DIR --scratch DIR

DIR (--files) holds the five files the setup program was made from, Quillarbor.chm and LICENSE
among them. Each case that runs Wine makes a fresh Wine prefix in the scratch folder, booted in
the order that leaves one services.exe, with one persistent wineserver, and a private X server
for the windows. Exit status: 0 pass, 1 fail, 77 skip (no Wine, Xvfb or xdotool).
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import time
import zipfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from screenshot import read_png  # noqa: E402
from test_case import Failure, Skipped, check, require_tools, run_case  # noqa: E402
from xsession import XSession  # noqa: E402

FILES = ["Quillarbor.exe", "quillarbor-cli.exe", "termData.lzma", "Quillarbor.chm", "LICENSE"]
INSTALL_DIR = r"C:\Program Files\Quillarbor"
SHORTCUT = r"ProgramData/Microsoft/Windows/Start Menu/Programs/Quillarbor.lnk"
LOOKUP_SHORTCUT = r"ProgramData/Microsoft/Windows/Start Menu/Programs/Look up in Quillarbor.lnk"
# The look-up shortcut's key as a shell link holds it: the virtual key (VK_F7) in the low byte,
# the modifiers (HOTKEYF_SHIFT 1 | HOTKEYF_CONTROL 2) in the high one.
LOOKUP_HOTKEY = 0x0376
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillarbor"
START_TIMEOUT = 60
SETUP_TITLE = "Quillarbor 3.2.1 Setup"


class Wine:
    """A fresh prefix in folder, its persistent server, and programs run in it."""

    def __init__(self, folder, display_env=None):
        self.prefix = os.path.join(folder, "prefix")
        shutil.rmtree(self.prefix, ignore_errors=True)
        os.makedirs(folder, exist_ok=True)
        self.env = dict(display_env or os.environ)
        self.env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all", WINEARCH="win64",
                        WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d")

    def __enter__(self):
        subprocess.run(["wine", "wineboot", "--init"], timeout=120, **self._quiet())
        subprocess.run(["wineserver", "-w"], timeout=120, **self._quiet())
        self._serve()
        return self

    def __exit__(self, *exc):
        self.stop()

    def _quiet(self):
        return dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL, env=self.env)

    def _serve(self):
        """The persistent server, and Wine's services started with their output going nowhere:
        started by a program whose output a test reads, they would hold that pipe open."""
        subprocess.Popen(["wineserver", "-p"], **self._quiet()).wait(timeout=60)
        subprocess.run(["wine", "wineboot"], timeout=120, **self._quiet())

    def stop(self):
        """Ends every Wine process of the prefix and its server."""
        subprocess.run(["wineserver", "-k"], timeout=60, **self._quiet())
        subprocess.run(["wineserver", "-w"], timeout=60, **self._quiet())

    def restart(self):
        self.stop()
        self._serve()

    def run(self, *args, cwd=None, timeout=120):
        return subprocess.run(["wine", *args], env=self.env, cwd=cwd, capture_output=True,
                              timeout=timeout, stdin=subprocess.DEVNULL)

    def start(self, *args, cwd=None):
        return subprocess.Popen(["wine", *args], env=self.env, cwd=cwd, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def processes(self, name):
        """The ids of the prefix's processes whose command line holds name (any case)."""
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    env = f.read().split(b"\0")
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    command = f.read().decode("utf-8", "replace")
            except OSError:
                continue
            if f"WINEPREFIX={self.prefix}".encode() in env and name.lower() in command.lower():
                found.append(int(pid))
        return found

    def variable(self, name):
        """The value of an environment variable as the prefix's programs see it."""
        done = self.run("cmd", "/c", "echo", f"%{name}%")
        value = done.stdout.decode("utf-8", "replace").strip()
        check(done.returncode == 0 and value != f"%{name}%", f"no {name} in the prefix")
        return value

    def unix(self, windows_path):
        """The prefix's Unix path for a path on drive C."""
        check(windows_path[:3].upper() == "C:\\", f"not on drive C: {windows_path}")
        return os.path.join(self.prefix, "drive_c", *windows_path[3:].split("\\"))

    def registry_values(self, key):
        """The values of a registry key as {name: text}; {} when the key does not exist."""
        done = self.run("reg", "query", key)
        if done.returncode != 0:
            return {}
        values = {}
        for line in done.stdout.decode("utf-8", "replace").splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = parts[2]
        return values


def shortcut_strings(path):
    """The target, the working folder and the relative path of a shell link (.lnk) file."""
    target, strings, _ = shortcut_fields(path)
    return target, strings.get("workdir", ""), strings.get("relative", "")


def shortcut_fields(path):
    """The target, the string data ({"workdir": ..., "args": ...}) and the hotkey of a shell
    link (.lnk) file: the strings follow the header, the ID list and the link info, each a
    count of UTF-16 units and the text; the hotkey is the header's word at 0x40."""
    with open(path, "rb") as f:
        data = f.read()
    check(len(data) > 0x4C and data[:4] == b"\x4c\x00\x00\x00", f"{path} is no shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x01:  # HasLinkTargetIDList
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & 0x02:  # HasLinkInfo
        size, header = struct.unpack_from("<II", data, at)
        base = struct.unpack_from("<I", data, at + 16)[0]
        if header >= 0x24:  # the Unicode base path follows
            ubase = struct.unpack_from("<I", data, at + 28)[0]
            end = data.index(b"\0\0", at + ubase)
            end += (end - (at + ubase)) % 2
            target = data[at + ubase:end].decode("utf-16-le")
        else:
            target = data[at + base:data.index(b"\0", at + base)].decode("latin-1")
        at += size
    strings = {}
    unicode = bool(flags & 0x80)
    for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "workdir"), (0x20, "args"),
                      (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            width = 2 if unicode else 1
            raw = data[at + 2:at + 2 + count * width]
            # Some writers count the terminating NUL too.
            strings[name] = raw.decode("utf-16-le" if unicode else "latin-1").rstrip("\0")
            at += 2 + count * width
    return target, strings, struct.unpack_from("<H", data, 0x40)[0]


def same_bytes(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def wait_until(condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return condition()


def case_installs_runs_and_uninstalls(args):
    """Silent install: the five files byte-identical in Program Files\\Quillarbor, a Start
    menu shortcut that starts the program in that folder, an Apps & features entry, and no
    program started; the installed program opens its window with the roots and starts the
    help viewer on its help file; the silent uninstall leaves nothing behind, not even the
    user's cache folder."""
    require_tools("wine", "wineserver", "xdotool")
    with XSession() as x, Wine(args.scratch, x.env()) as wine:
        done = wine.run(args.setup, "/S", timeout=180)
        # A program that the setup started would be running by the time the setup has ended.
        check(not wine.processes("Quillarbor.exe"), "the silent install started Quillarbor")
        check(not x.wait_for(lambda e: e.kind == "map" and e.name == "Quillarbor", 0),
              "the silent install opened a Quillarbor window")
        folder = wine.unix(INSTALL_DIR)
        # A 32-bit setup under 64-bit-only Wine exits 0 and installs nothing: check the files.
        for name in FILES:
            installed = os.path.join(folder, name)
            check(os.path.isfile(installed),
                  f"{name} is not installed (setup exit status {done.returncode})")
            check(same_bytes(installed, os.path.join(args.files, name)),
                  f"the installed {name} differs from the one the setup was made from")
        check(os.path.isfile(os.path.join(folder, "Uninstall.exe")), "no uninstaller")

        link = os.path.join(wine.prefix, "drive_c", SHORTCUT)
        check(os.path.isfile(link), "no Start menu shortcut")
        target, workdir, _ = shortcut_strings(link)
        check(target.lower() == (INSTALL_DIR + r"\Quillarbor.exe").lower(),
              f"the shortcut starts {target!r}")
        # In the user's folder, not the program's: a termData.lzma in the working folder
        # would come before the thesaurus the user chose last.
        check(workdir == "%USERPROFILE%", f"the shortcut starts in {workdir!r}")
        # The look-up shortcut: the same program on the clipboard's word, with its key.
        lookup = os.path.join(wine.prefix, "drive_c", LOOKUP_SHORTCUT)
        check(os.path.isfile(lookup), "no Start menu shortcut 'Look up in Quillarbor'")
        target, strings, hotkey = shortcut_fields(lookup)
        check(target.lower() == (INSTALL_DIR + r"\Quillarbor.exe").lower(),
              f"the look-up shortcut starts {target!r}")
        check(strings.get("args") == "--clipboard",
              f"the look-up shortcut's arguments are {strings.get('args')!r}")
        check(hotkey == LOOKUP_HOTKEY,
              f"the look-up shortcut's key is 0x{hotkey:04x}, expected 0x{LOOKUP_HOTKEY:04x}")

        entry = wine.registry_values(UNINSTALL_KEY)
        for name, want in (("DisplayName", "Quillarbor"), ("DisplayVersion", "3.2.1"),
                           ("Publisher", "The Quillarbor developers")):
            check(entry.get(name) == want, f"Apps & features: {name} is {entry.get(name)!r}")
        check("Uninstall.exe" in entry.get("UninstallString", ""),
              f"UninstallString {entry.get('UninstallString')!r}")
        check(entry.get("DisplayIcon", "").startswith(INSTALL_DIR), "no DisplayIcon")
        check(int(entry.get("EstimatedSize", "0"), 0) > 0, "no EstimatedSize")

        # The installed program, started in its folder as the shortcut does.
        started = time.monotonic()
        program = wine.start(INSTALL_DIR + r"\Quillarbor.exe", cwd=folder)
        try:
            window = x.wait_for(lambda e: e.kind == "map" and e.name == "Quillarbor" and
                                e.time >= started, START_TIMEOUT)
            check(window is not None, "the installed program showed no window titled Quillarbor")
            x.screenshot(window.id, os.path.join(args.artifacts, "installed-window.png"))
            x.xdotool("windowfocus", "--sync", str(window.id))
            x.xdotool("key", "--clearmodifiers", "alt+h")
            viewer = x.wait_for(lambda e: e.kind == "map" and e.name == HELP_TITLE and
                                e.time >= started, START_TIMEOUT)
            check(viewer is not None, f"Help started no viewer titled {HELP_TITLE!r}")
            shot = os.path.join(args.artifacts, "installed-help.png")
            lines = wait_for_contents(x, viewer, shot)
            check(lines == HELP_PAGES, f"the installed help lists {lines} pages (see {shot})")
        finally:
            # The program and the viewer go, and with them every file they hold open.
            program.kill()
            wine.restart()

        # The uninstalling user's cache folder goes too, whatever it holds, and nothing else
        # of that user's: a folder of another program beside it stays.
        local = wine.unix(wine.variable("LOCALAPPDATA"))
        cache = os.path.join(local, "Quillarbor")
        other = os.path.join(local, "Other", "keep.txt")
        for path in (os.path.join(cache, "termdata-0123456789abcdef.cache"), other):
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(b"x")

        # The uninstaller returns at once and finishes a moment later: poll, don't sleep.
        wine.run(INSTALL_DIR + r"\Uninstall.exe", "/S", timeout=120)
        gone = wait_until(lambda: not os.path.exists(folder) and not os.path.exists(link) and
                          not os.path.exists(lookup) and not os.path.exists(cache) and
                          not wine.registry_values(UNINSTALL_KEY), 30)
        left = [p for p in (folder, link, lookup, cache) if os.path.exists(p)]
        check(gone, f"left behind after uninstalling: {left}, registry "
                    f"{wine.registry_values(UNINSTALL_KEY)}")
        check(os.path.isfile(other), f"the uninstall removed {other}, another program's")


HELP_TITLE = "Quillarbor Help"
HELP_PAGES = 4  # the entries of the help's table of contents


def contents_lines(viewer, path, dark=110, gap=4):
    """How many entries the viewer's table of contents shows: bands of text in its left pane,
    below the tabs and the tree's frame, that at least gap empty rows keep apart (so that a
    descender is no line of its own). Wine has no HTML engine here: the page stays blank."""
    image = read_png(path)
    x0, x1 = 46, int(viewer.width * 0.25)
    bands, empty = 0, gap
    for y in range(88, int(viewer.height * 0.8)):
        inked = any(image.luminance(x, y) < dark for x in range(x0, x1))
        bands += inked and empty >= gap
        empty = 0 if inked else empty + 1
    return bands


def wait_for_contents(x, viewer, path, timeout=20):
    deadline, lines = time.monotonic() + timeout, 0
    while time.monotonic() < deadline:
        x.screenshot(viewer.id, path)
        lines = contents_lines(viewer, path)
        if lines == HELP_PAGES:
            break
        time.sleep(0.3)
    return lines


def case_help_viewer_shows_contents(args):
    """Wine's own hh.exe opens Quillarbor.chm: a window titled with the help's title whose
    table of contents lists the pages."""
    require_tools("wine", "wineserver", "xdotool")
    folder = os.path.join(args.scratch, "help")
    os.makedirs(folder, exist_ok=True)
    shutil.copy(os.path.join(args.files, "Quillarbor.chm"), folder)
    with XSession() as x, Wine(args.scratch, x.env()) as wine:
        started = time.monotonic()
        viewer_process = wine.start("hh.exe", "Quillarbor.chm", cwd=folder)
        try:
            viewer = x.wait_for(lambda e: e.kind == "map" and e.name == HELP_TITLE and
                                e.time >= started, START_TIMEOUT)
            check(viewer is not None, f"hh.exe showed no window titled {HELP_TITLE!r}")
            shot = os.path.join(args.artifacts, "help-viewer.png")
            lines = wait_for_contents(x, viewer, shot)
            check(lines == HELP_PAGES, f"the table of contents shows {lines} entries, expected "
                                       f"{HELP_PAGES} (see {shot})")
        finally:
            viewer_process.kill()


def case_portable_zip(args):
    """The zip holds exactly the five files in a folder Quillarbor, byte-identical, and the
    licence is the whole notice with CR LF line ends."""
    with zipfile.ZipFile(args.zip) as z:
        names = sorted(n for n in z.namelist() if not n.endswith("/"))
        check(names == sorted(f"Quillarbor/{f}" for f in FILES), f"the zip holds {names}")
        for name in FILES:
            with open(os.path.join(args.files, name), "rb") as f:
                check(z.read(f"Quillarbor/{name}") == f.read(), f"{name} differs in the zip")
        licence = z.read("Quillarbor/LICENSE")
    check(licence.count(b"\n") > 40 and licence.count(b"\n") == licence.count(b"\r\n"),
          "LICENSE has lines that do not end in CR LF")
    for notice in (b"MIT License", b"Permission is hereby granted", b"Yann Collet",
                   b"Redistributions in binary form", b"public domain"):
        check(notice in licence, f"LICENSE lacks {notice.decode()!r}")


def case_finish_page_starts_program(args):
    """An install through the pages (Next, I Agree, Install, Finish with "Run Quillarbor"
    ticked as it comes) starts the installed program in its folder; uninstalled silently."""
    require_tools("wine", "wineserver", "xdotool")
    with XSession() as x, Wine(args.scratch, x.env()) as wine:
        folder = wine.unix(INSTALL_DIR)
        setup = wine.start(args.setup)
        try:
            window = x.wait_for_map(SETUP_TITLE, START_TIMEOUT)
            check(window is not None, f"the setup showed no window titled {SETUP_TITLE!r}")
            # The pages' buttons by their mnemonics, again until the page has come: a key
            # pressed before it is there is lost, and no page has another's letter.
            deadline = time.monotonic() + 180
            while "EstimatedSize" not in wine.registry_values(UNINSTALL_KEY):
                check(time.monotonic() < deadline, "the pages never got to the install")
                x.press(window.id, "alt+n")
                x.press(window.id, "alt+a")
                x.press(window.id, "alt+i")
                time.sleep(0.5)
            finished = time.monotonic()
            while setup.poll() is None:
                check(time.monotonic() < deadline, "the finish page never took Finish")
                x.press(window.id, "alt+f")
                time.sleep(0.5)
            started = x.wait_for(lambda e: e.kind == "map" and e.name == "Quillarbor" and
                                 e.time >= finished, START_TIMEOUT)
            check(started is not None, "Finish with the box ticked started no Quillarbor")
            program = wine.processes("Quillarbor.exe")
            check(program, "no Quillarbor process after Finish")
            workdir = os.path.realpath(f"/proc/{program[0]}/cwd")
            check(workdir == os.path.realpath(folder), f"Quillarbor started in {workdir}")
        finally:
            setup.kill()
            wine.restart()
        wine.run(INSTALL_DIR + r"\Uninstall.exe", "/S", timeout=120)
        check(wait_until(lambda: not os.path.exists(folder), 30),
              f"the uninstall left {folder} behind")


def case_shipped_files_name_no_build_folder(args):
    """No shipped file, nor the debug information kept beside the programs (the programs hold
    its checksum), names the source or the build folder, as UTF-8 or as UTF-16 text."""
    paths = [os.path.join(args.files, name) for name in FILES] + args.also
    for path in paths:
        with open(path, "rb") as f:
            data = f.read()
        for folder in args.forbid:
            for encoding in ("utf-8", "utf-16-le"):
                at = data.find(folder.encode(encoding))
                check(at < 0, f"{path} names {folder} ({encoding}) at offset {at}")


CASES = {name[len("case_"):]: f for name, f in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--setup")
    parser.add_argument("--zip")
    parser.add_argument("--forbid", action="append", default=[],
                        help="a folder no checked file may name")
    parser.add_argument("--also", action="append", default=[], help="one more file to check")
    for option in ("--files", "--artifacts", "--scratch"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()

    def run():
        os.makedirs(args.artifacts, exist_ok=True)
        CASES[args.case](args)

    return run_case(args.case, run)


if __name__ == "__main__":
    sys.exit(main())
