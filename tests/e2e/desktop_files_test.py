#!/usr/bin/env python3
"""Tests of the desktop side of an installation: the desktop entry and AppStream metainfo pass
their validators, `cmake --install` puts every file where the desktop entry and the metainfo
say it is, and the installed entry starts the program on the installed data.

    desktop_files_test.py CASE --build DIR --entry FILE --metainfo FILE --bindir DIR
                               --datadir DIR --version V [--data FILE]

--bindir and --datadir are the configured absolute install folders; the install goes below a
scratch DESTDIR. Exit status: 0 pass, 1 fail, 77 skip (a validator or Xvfb is missing).
"""

import argparse
import configparser
import filecmp
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from test_case import (Skipped, check, check_starts_and_escapes, require_tools,  # noqa: E402
                       run_case, run_tool)
from xsession import XSession  # noqa: E402

ICON_SIZES = (16, 32, 48, 64, 128)
WINDOW_ICON_SIZES = (16, 32)  # the window's own icon: 16 colours, 4 bits a pixel


def png_header(path):
    """(width, height, bit depth, colour type, palette entries) of a PNG file."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG file")
    width, height, depth, colour_type = struct.unpack_from(">IIBB", data, 16)
    at = data.find(b"PLTE")
    palette = struct.unpack_from(">I", data, at - 4)[0] // 3 if at > 0 else 0
    return width, height, depth, colour_type, palette


def desktop_entry(path):
    parser = configparser.RawConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    check(parser.has_section("Desktop Entry"), f"{path} has no [Desktop Entry] group")
    return parser["Desktop Entry"]


class Installation:
    """cmake --install of the build below a scratch DESTDIR, removed again at the end."""

    def __init__(self, args):
        self.args = args
        self.root = tempfile.mkdtemp(prefix="quillarbor-install-")
        done = subprocess.run(["cmake", "--install", args.build], capture_output=True, text=True,
                              env=dict(os.environ, DESTDIR=self.root), timeout=120)
        check(done.returncode == 0, f"cmake --install failed:\n{done.stdout}{done.stderr}")

    def path(self, absolute):
        """Where an absolute installed path lies below DESTDIR."""
        return os.path.join(self.root, absolute.lstrip("/"))

    def entry(self):
        path = self.path(os.path.join(self.args.datadir, "applications", "quillarbor.desktop"))
        check(os.path.isfile(path), f"no desktop entry installed at {path}")
        return desktop_entry(path)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.root, ignore_errors=True)
        return False


def case_entry_validates(args):
    done = run_tool("desktop-file-validate", args.entry)
    report = (done.stdout + done.stderr).strip()
    check(done.returncode == 0 and not report, f"desktop-file-validate {args.entry}:\n{report}")


def case_metainfo_validates(args):
    done = run_tool("appstreamcli", "validate", "--no-net", "--explain", args.metainfo)
    check(done.returncode == 0, f"appstreamcli validate {args.metainfo}:\n{done.stdout}")


def case_install_layout(args):
    """Every name in the installed entry and metainfo leads to an installed file: the program,
    the data file in the entry's working folder, the icon in each size, the desktop entry the
    metainfo launches; and the release is the project's version."""
    with Installation(args) as inst:
        entry = inst.entry()
        program = entry.get("Exec", "").split(" ")[0]
        check(program == os.path.join(args.bindir, "quillarbor"),
              f"Exec={entry.get('Exec')}, expected {args.bindir}/quillarbor")
        check(os.access(inst.path(program), os.X_OK), f"{program} is not installed")
        # No working folder of its own: a start from the menu must reach the thesaurus the
        # user chose last, which a termData.lzma in the working folder would come before.
        check("Path" not in entry, f"Path={entry.get('Path')}, expected no Path")
        folder = os.path.join(args.datadir, "quillarbor")
        if args.data:
            data = os.path.join(inst.path(folder), "termData.lzma")
            check(os.path.isfile(data) and filecmp.cmp(data, args.data, shallow=False),
                  f"{data} is missing or differs from {args.data}")

        for size in ICON_SIZES:
            icon = inst.path(os.path.join(args.datadir, "icons", "hicolor", f"{size}x{size}",
                                          "apps", entry.get("Icon", "?") + ".png"))
            check(os.path.isfile(icon), f"icon {icon} is not installed")
            width, height, depth, colour_type, palette = png_header(icon)
            check((width, height) == (size, size), f"{icon} is {width}x{height}")
            if size in WINDOW_ICON_SIZES:
                check((depth, colour_type) == (4, 3) and palette <= 16,
                      f"{icon}: depth {depth}, colour type {colour_type}, {palette} colours; "
                      f"expected 4-bit indexed with at most 16 colours")

        folder = inst.path(os.path.join(args.datadir, "metainfo"))
        files = os.listdir(folder) if os.path.isdir(folder) else []
        check(len(files) == 1, f"expected one metainfo file in {folder}, got {files}")
        component = ElementTree.parse(os.path.join(folder, files[0])).getroot()
        check(files[0] == component.findtext("id") + ".metainfo.xml",
              f"metainfo file {files[0]} is not named after its id {component.findtext('id')}")
        launched = [e.text for e in component.iter("launchable") if e.get("type") == "desktop-id"]
        check(launched == ["quillarbor.desktop"],
              f"metainfo launches {launched}, the installed entry is quillarbor.desktop")
        versions = [e.get("version") for e in component.iter("release")]
        check(versions[:1] == [args.version],
              f"metainfo releases {versions}, expected {args.version} first")


def case_installed_entry_starts(args):
    """The installed program, started as the desktop entry says (its Exec, in a folder without
    a data file), opens the main window on the installed data; Escape ends it. The install
    lies below DESTDIR, where the program does not look for its data folder, so the start is
    in that folder as the one place the program then finds it."""
    if not args.data:
        raise Skipped("the build made no termData.lzma")
    require_tools("xdotool")
    with Installation(args) as inst, XSession() as x:
        entry = inst.entry()
        check("Path" not in entry, f"the entry sets Path={entry.get('Path')}")
        check_starts_and_escapes(x, inst.path(entry["Exec"].split(" ")[0]),
                                 inst.path(os.path.join(args.datadir, "quillarbor")),
                                 "Quillarbor", 30)


CASES = {
    "entry_validates": case_entry_validates,
    "metainfo_validates": case_metainfo_validates,
    "install_layout": case_install_layout,
    "installed_entry_starts": case_installed_entry_starts,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=CASES)
    for option in ("--build", "--entry", "--metainfo", "--bindir", "--datadir", "--version"):
        parser.add_argument(option, required=True)
    parser.add_argument("--data")
    args = parser.parse_args()
    return run_case(args.case, CASES[args.case], args)


if __name__ == "__main__":
    sys.exit(main())
