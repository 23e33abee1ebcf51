#!/usr/bin/env python3
"""Tests of the Debian package, built by CPack from the build folder and unpacked with
dpkg-deb -x into a scratch root; nothing is installed on the machine.

    package_test.py CASE --build DIR --out DIR --prefix P --version V --help-pages DIR

The case "builds" runs cpack and leaves quillarbor_V_ARCH.deb in --out; the others (which
ctest runs after it, through a fixture) read that file. --prefix is the configured install
prefix, the one the package installs under (/usr for scripts/package.sh); --help-pages is the
build folder's copy of the help, whose every file the package must hold.
Exit status: 0 pass, 1 fail, 77 skip (a tool the case needs is missing).
"""

import argparse
import configparser
import os
import shutil
import stat
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import test_case  # noqa: E402
from test_case import check, check_starts_and_escapes, require_tools, run_case  # noqa: E402
from xsession import XSession  # noqa: E402

TITLE = "Quillarbor"
START_TIMEOUT = 30  # seconds for the window to appear


def run_tool(*command, timeout=120, **kw):
    return test_case.run_tool(*command, timeout=timeout, **kw)


def architecture():
    return run_tool("dpkg", "--print-architecture").stdout.strip()


def deb_path(args):
    return os.path.join(args.out, f"quillarbor_{args.version}_{architecture()}.deb")


class Unpacked:
    """The package unpacked into a scratch root; path() maps an installed path into it."""

    def __init__(self, args):
        self.args = args
        self.deb = deb_path(args)
        check(os.path.isfile(self.deb), f"no package {self.deb}; the case 'builds' makes it")

    def __enter__(self):
        self.root = tempfile.mkdtemp(prefix="quillarbor-deb-")
        done = run_tool("dpkg-deb", "-x", self.deb, self.root)
        check(done.returncode == 0, f"dpkg-deb -x failed:\n{done.stderr}")
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.root, ignore_errors=True)
        return False

    def path(self, installed):
        return os.path.join(self.root, installed.lstrip("/"))

    def installed(self, *parts):
        return self.path(os.path.join(self.args.prefix, *parts))

    def files(self):
        """Every file and link of the package, as installed absolute paths."""
        found = []
        for folder, _, names in os.walk(self.root):
            for name in names:
                found.append("/" + os.path.relpath(os.path.join(folder, name), self.root))
        return sorted(found)

    def entry(self):
        entries = [f for f in self.files()
                   if f.startswith(os.path.join(self.args.prefix, "share/applications/"))
                   and f.endswith(".desktop")]
        check(len(entries) == 1, f"expected one desktop entry, got {entries}")
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(self.path(entries[0]), encoding="utf-8")
        return entries[0], parser["Desktop Entry"]


def case_builds(args):
    """cpack makes the package, named for the version and the architecture."""
    os.makedirs(args.out, exist_ok=True)
    want = deb_path(args)
    if os.path.exists(want):
        os.remove(want)
    done = run_tool("cpack", "-G", "DEB", "-B", args.out, cwd=args.build, timeout=300)
    check(done.returncode == 0, f"cpack failed:\n{done.stdout[-3000:]}\n{done.stderr[-3000:]}")
    made = sorted(f for f in os.listdir(args.out) if f.endswith(".deb"))
    check(os.path.isfile(want), f"got {made}, expected {os.path.basename(want)}")


def case_control(args):
    """The control fields: name, version, architecture, and the run-time libraries of the
    program and the command-line tool as dpkg-shlibdeps found them."""
    done = run_tool("dpkg-deb", "-f", deb_path(args))
    check(done.returncode == 0, f"dpkg-deb -f failed:\n{done.stderr}")
    fields = {}
    for line in done.stdout.splitlines():
        if line and not line[0].isspace() and ":" in line:
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    depends = {d.strip().split(" ")[0] for d in fields.get("Depends", "").split(",")}
    want = {"Package": "quillarbor", "Version": args.version, "Architecture": architecture(),
            "Section": "text"}
    wrong = [f"{k}: got {fields.get(k)!r}, expected {v!r}" for k, v in want.items()
             if fields.get(k) != v]
    check(not wrong, "\n  ".join(["wrong control fields:", *wrong]))
    check(fields.get("Maintainer") and fields.get("Description"),
          f"no Maintainer or Description in\n{done.stdout}")
    missing = {"libc6", "liblzma5", "libstdc++6", "libqt6widgets6"} - depends
    check(not missing, f"Depends lacks {sorted(missing)}: {fields.get('Depends')!r}")


def case_layout(args):
    """Every file sits where the program, the desktop and the help look for it: the two
    programs, the data file with the help launcher and pages beside it, the desktop entry
    that starts the program there, the metainfo and the icons; nothing else, nothing
    outside the prefix, and the packaged data file loads."""
    with Unpacked(args) as u:
        files = u.files()
        prefix = args.prefix.rstrip("/") + "/"
        outside = [f for f in files if not f.startswith(prefix)]
        check(not outside, f"files outside {prefix}: {outside}")
        data_dir = os.path.join(args.prefix, "share/quillarbor")
        pages = sorted(os.listdir(args.help_pages))
        wanted = [
            ("the program", os.path.join(args.prefix, "bin/quillarbor"), True),
            ("the command-line tool", os.path.join(args.prefix, "bin/quillarbor-cli"), True),
            ("the data file", os.path.join(data_dir, "termData.lzma"), False),
            ("the help launcher", os.path.join(data_dir, "hh.exe"), True),
            ("the copyright file",
             os.path.join(args.prefix, "share/doc/quillarbor/copyright"), False),
        ] + [(f"help page {p}", os.path.join(data_dir, "help", p), False) for p in pages]
        problems = []
        for what, path, executable in wanted:
            mode = os.lstat(u.path(path)).st_mode if os.path.lexists(u.path(path)) else None
            if mode is None or not stat.S_ISREG(mode):
                problems.append(f"{what}: no file {path}")
            elif executable and not mode & stat.S_IXOTH:
                problems.append(f"{what}: {path} is not executable ({stat.filemode(mode)})")
        check(not problems, "\n  ".join(["missing from the package:", *problems]))

        entry_path, entry = u.entry()
        got = (entry.get("Exec", "").split(" ")[0], entry.get("Path"))
        want = (os.path.join(args.prefix, "bin/quillarbor"), data_dir)
        check(got == want, f"{entry_path}: Exec and Path are {got}, expected {want}")
        metainfo = [f for f in files if f.startswith(prefix + "share/metainfo/")
                    and f.endswith(".metainfo.xml")]
        check(len(metainfo) == 1, f"expected one metainfo file, got {metainfo}")
        icons = [f for f in files if f.startswith(prefix + "share/icons/hicolor/")]
        bad_icons = [f for f in icons if not f.endswith("/apps/quillarbor.png")]
        check(icons and not bad_icons, f"icons: {icons}; expected hicolor/*/apps/quillarbor.png")

        known = {p for _, p, _ in wanted} | {entry_path, *metainfo, *icons}
        extra = [f for f in files if f not in known]
        check(not extra, f"files no install rule should have put there: {extra}")

        cli = u.installed("bin/quillarbor-cli")
        done = subprocess.run([cli, "--data", u.path(os.path.join(data_dir, "termData.lzma")),
                               "info"], capture_output=True, text=True, timeout=60)
        check(done.returncode == 0 and done.stdout.startswith("terms "),
              f"the packaged cli on the packaged data: status {done.returncode}, "
              f"output {done.stdout!r} {done.stderr!r}")


def case_cli_looks_in_the_prefix(args):
    """The packaged quillarbor-cli, started in a folder without data, looks for the data in
    the working directory and then in the data folder of the package's prefix, and says so
    when neither has it (the package is unpacked elsewhere, not installed); --data=FILE
    reads the packaged file from there."""
    installed = os.path.join(args.prefix, "share/quillarbor/termData.lzma")
    if os.path.exists(installed):
        raise test_case.Skipped(f"{installed} is installed on this machine")
    with Unpacked(args) as u, tempfile.TemporaryDirectory(prefix="quillarbor-home-") as home:
        cli = u.installed("bin/quillarbor-cli")
        done = subprocess.run([cli, "info"], cwd=home, capture_output=True, text=True,
                              timeout=60)
        here = os.path.join(os.path.realpath(home), "termData.lzma")
        want = (f"Looked for termData.lzma at:\n{here}\n{installed}\n"
                "To read another file, start quillarbor-cli --data FILE.\n")
        check(done.returncode == 2 and done.stderr.endswith(want),
              f"without data: status {done.returncode}, stderr {done.stderr!r}\n"
              f"  expected 2 and a message ending {want!r}")
        data = u.installed("share/quillarbor/termData.lzma")
        done = subprocess.run([cli, f"--data={data}", "roots", "happy"], cwd=home,
                              capture_output=True, text=True, timeout=60)
        check(done.returncode == 0 and done.stdout == "happy\n",
              f"--data={data}: status {done.returncode}, output {done.stdout!r} "
              f"{done.stderr!r}")


def case_desktop_files_validate(args):
    """The packaged desktop entry and metainfo pass desktop-file-validate and appstreamcli."""
    with Unpacked(args) as u:
        entry_path, _ = u.entry()
        done = run_tool("desktop-file-validate", u.path(entry_path))
        check(done.returncode == 0 and not done.stdout.strip(),
              f"desktop-file-validate {entry_path}: status {done.returncode}\n{done.stdout}")
        metainfo = [f for f in u.files() if f.endswith(".metainfo.xml")]
        check(metainfo, "no metainfo in the package")
        done = run_tool("appstreamcli", "validate", "--no-net", "--pedantic",
                        u.path(metainfo[0]))
        check(done.returncode == 0,
              f"appstreamcli validate {metainfo[0]}: status {done.returncode}\n{done.stdout}")


def case_program_starts(args):
    """The packaged program, started as the desktop entry says but in the unpacked data
    folder, shows the window titled "Quillarbor" on the packaged data; Escape ends it."""
    require_tools("xdotool")
    with Unpacked(args) as u, XSession() as x:
        _, entry = u.entry()
        program = u.path(entry["Exec"].split(" ")[0])
        check(os.path.isfile(program), f"the entry's program {entry['Exec']} is not in the package")
        check_starts_and_escapes(x, program, u.path(entry["Path"]), TITLE, START_TIMEOUT)


def case_help_opens(args):
    """The packaged launcher, started in the unpacked data folder as the program starts it,
    hands the packaged first page to the viewer (a stand-in xdg-open that records it)."""
    with Unpacked(args) as u, tempfile.TemporaryDirectory(prefix="quillarbor-viewer-") as bin_dir:
        record = os.path.join(bin_dir, "opened")
        viewer = os.path.join(bin_dir, "xdg-open")
        with open(viewer, "w", encoding="utf-8") as f:
            f.write(f"#!/bin/sh\nprintf '%s\\n' \"$@\" >'{record}'\n")
        os.chmod(viewer, 0o755)
        data_dir = u.installed("share/quillarbor")
        env = dict(os.environ, PATH=bin_dir + ":" + os.environ.get("PATH", "/usr/bin:/bin"))
        done = subprocess.run(["./hh.exe", "Quillarbor.chm"],
                              cwd=data_dir, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=30)
        want = os.path.join(os.path.realpath(data_dir), "help", "index.html")
        got = open(record, encoding="utf-8").read().splitlines() if os.path.exists(record) else []
        check(done.returncode == 0 and got == [want],
              f"got status {done.returncode}, viewer arguments {got}, stderr {done.stderr!r}\n"
              f"  expected status 0, viewer arguments {[want]}")


CASES = {name[len("case_"):]: f for name, f in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--help-pages", required=True)
    args = parser.parse_args()
    return run_case(args.case, CASES[args.case], args)


if __name__ == "__main__":
    sys.exit(main())
