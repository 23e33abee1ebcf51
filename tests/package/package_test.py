#!/usr/bin/env python3
"""Tests of the Debian package as scripts/package.sh makes it, unpacked with dpkg-deb -x into
a scratch root or handed to Debian's tools; nothing is installed on the machine.

    package_test.py CASE --source DIR --thesaurus FILE --out DIR --prefix P --version V
                         --help-pages DIR

The case "builds" runs scripts/package.sh of the sources in --source with --out as its build
folder (on the thesaurus text --thesaurus), which leaves quillarbor_V_ARCH.deb there; the
others (which ctest runs after it, through a fixture) read that file. --prefix is the prefix
the package installs under (/usr); --version the package's version, revision included;
--help-pages is the build folder's copy of the help, whose every file the package must hold.
Exit status: 0 pass, 1 fail, 77 skip (a tool the case needs is missing).
"""

import argparse
import configparser
import email.utils
import filecmp
import gzip
import os
import re
import shlex
import shutil
import stat
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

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


def package_script_env(args):
    """The environment for scripts/package.sh: the thesaurus text given, so that it fetches
    nothing."""
    return dict(os.environ, QUILLARBOR_THESAURUS_SOURCE=args.thesaurus)


def case_builds(args):
    """scripts/package.sh makes the package, named for the version and the architecture, and
    prints its path."""
    os.makedirs(args.out, exist_ok=True)
    want = deb_path(args)
    if os.path.exists(want):
        os.remove(want)
    done = run_tool(os.path.join(args.source, "scripts", "package.sh"), args.out,
                    env=package_script_env(args), timeout=850)
    check(done.returncode == 0,
          f"package.sh failed:\n{done.stdout[-3000:]}\n{done.stderr[-3000:]}")
    made = sorted(f for f in os.listdir(args.out) if f.endswith(".deb"))
    check(os.path.isfile(want), f"got {made}, expected {os.path.basename(want)}")
    printed = done.stdout.strip().splitlines()[-1:]
    check(printed == [want], f"package.sh printed {printed}, expected [{want!r}]")


def control_fields(args):
    """The package's control fields, by name."""
    done = run_tool("dpkg-deb", "-f", deb_path(args))
    check(done.returncode == 0, f"dpkg-deb -f failed:\n{done.stderr}")
    fields = {}
    for line in done.stdout.splitlines():
        if line and not line[0].isspace() and ":" in line:
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    return fields


def case_control(args):
    """The control fields: name, version, architecture, the run-time libraries of the program
    and the command-line tool as dpkg-shlibdeps found them, and Qt's platform plugins, which
    Qt loads at run time and its GUI library only recommends (without them the window cannot
    open)."""
    fields = control_fields(args)
    depends = {d.strip().split(" ")[0] for d in fields.get("Depends", "").split(",")}
    want = {"Package": "quillarbor", "Version": args.version, "Architecture": architecture(),
            "Section": "text"}
    wrong = [f"{k}: got {fields.get(k)!r}, expected {v!r}" for k, v in want.items()
             if fields.get(k) != v]
    check(not wrong, "\n  ".join(["wrong control fields:", *wrong]))
    check(fields.get("Maintainer") and fields.get("Description"),
          f"no Maintainer or Description in {fields}")
    missing = {"libc6", "liblzma5", "libstdc++6", "libqt6widgets6", "qt6-qpa-plugins"} - depends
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
        share = os.path.join(args.prefix, "share")
        wanted = [
            ("the program", os.path.join(args.prefix, "bin/quillarbor"), True),
            ("the command-line tool", os.path.join(args.prefix, "bin/quillarbor-cli"), True),
            ("the data file", os.path.join(data_dir, "termData.lzma"), False),
            ("the help launcher", os.path.join(data_dir, "hh.exe"), True),
            ("the copyright file", os.path.join(share, "doc/quillarbor/copyright"), False),
            ("the changelog", os.path.join(share, "doc/quillarbor/changelog.Debian.gz"), False),
            ("the README", os.path.join(share, "doc/quillarbor/README.md.gz"), False),
            ("the bash completion",
             os.path.join(share, "bash-completion/completions/quillarbor-cli"), False),
            ("the window's bash completion",
             os.path.join(share, "bash-completion/completions/quillarbor"), False),
            ("lintian's overrides", os.path.join(share, "lintian/overrides/quillarbor"), False),
        ] + [(f"help page {p}", os.path.join(data_dir, "help", p), False) for p in pages] + [
            (f"manual page {page}", manual_page(args, page), False) for page in MANUAL_PAGES]
        problems = []
        for what, path, executable in wanted:
            mode = os.lstat(u.path(path)).st_mode if os.path.lexists(u.path(path)) else None
            if mode is None or not stat.S_ISREG(mode):
                problems.append(f"{what}: no file {path}")
            elif executable and not mode & stat.S_IXOTH:
                problems.append(f"{what}: {path} is not executable ({stat.filemode(mode)})")
        check(not problems, "\n  ".join(["missing from the package:", *problems]))

        entry_path, entry = u.entry()
        # No Path: a start from the menu must reach the thesaurus the user chose last.
        got = (entry.get("Exec", "").split(" ")[0], entry.get("Path"))
        want = (os.path.join(args.prefix, "bin/quillarbor"), None)
        check(got == want, f"{entry_path}: Exec and Path are {got}, expected {want}")
        metainfo = [f for f in files if f.startswith(prefix + "share/metainfo/")
                    and f.endswith(".metainfo.xml")]
        check(len(metainfo) == 1, f"expected one metainfo file, got {metainfo}")
        icons = [f for f in files if f.startswith(prefix + "share/icons/hicolor/")]
        bad_icons = [f for f in icons if not f.endswith("/apps/quillarbor.png")
                     and f != scalable_icon(args)]
        check(scalable_icon(args) in icons and not bad_icons,
              f"icons: {icons}; expected hicolor/*/apps/quillarbor.png and "
              f"{scalable_icon(args)}")

        known = {p for _, p, _ in wanted} | {entry_path, *metainfo, *icons}
        extra = [f for f in files if f not in known]
        check(not extra, f"files no install rule should have put there: {extra}")

        cli = u.installed("bin/quillarbor-cli")
        done = subprocess.run([cli, "--data", u.path(os.path.join(data_dir, "termData.lzma")),
                               "info"], capture_output=True, text=True, timeout=60)
        check(done.returncode == 0 and done.stdout.startswith("terms "),
              f"the packaged cli on the packaged data: status {done.returncode}, "
              f"output {done.stdout!r} {done.stderr!r}")

        # The changelog's newest entry is this version of the package.
        with gzip.open(u.path(os.path.join(share, "doc/quillarbor/changelog.Debian.gz")),
                       "rt", encoding="utf-8") as f:
            first = f.readline()
        check(first.startswith(f"quillarbor ({args.version}) "),
              f"the changelog begins {first!r}, expected the entry of {args.version}")

        # The README is the source tree's, whole.
        with gzip.open(u.path(os.path.join(share, "doc/quillarbor/README.md.gz")), "rb") as f:
            packaged = f.read()
        with open(os.path.join(args.source, "README.md"), "rb") as f:
            check(packaged == f.read(), "the packaged README.md.gz is not the source's README.md")


def changelog_entry(path):
    """(version, day as YYYY-MM-DD) of the newest entry of a gzip-compressed Debian changelog."""
    with gzip.open(path, "rt", encoding="utf-8") as f:
        lines = f.read().splitlines()
    head = re.match(r"quillarbor \(([^)]+)\) ", lines[0] if lines else "")
    trailer = next((line for line in lines if line.startswith(" -- ")), "")
    check(head and "  " in trailer, f"{path}: no entry line or closing line in {lines[:8]}")
    day = email.utils.parsedate_to_datetime(trailer.rsplit("  ", 1)[1]).date().isoformat()
    return head.group(1), day


def case_one_version(args):
    """Every version the package shows is the one the programs print: the package's own
    (with its revision), the changelog's newest entry, and the metainfo's release, dated the
    day of that entry."""
    fields = control_fields(args)
    with Unpacked(args) as u:
        printed = {}
        for program in ("quillarbor", "quillarbor-cli"):
            done = subprocess.run([u.installed("bin", program), "--version"],
                                  capture_output=True, text=True, timeout=60,
                                  env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
            check(done.returncode == 0 and done.stdout.startswith(program + " "),
                  f"{program} --version: status {done.returncode}, {done.stdout!r} "
                  f"{done.stderr!r}")
            printed[program] = done.stdout.split()[1]
        check(len(set(printed.values())) == 1, f"the programs print different versions: {printed}")
        version = printed["quillarbor"]

        logged, logged_day = changelog_entry(
            u.installed("share/doc/quillarbor/changelog.Debian.gz"))
        metainfo = [f for f in u.files() if f.endswith(".metainfo.xml")]
        check(len(metainfo) == 1, f"expected one metainfo file, got {metainfo}")
        releases = ElementTree.parse(u.path(metainfo[0])).getroot().findall("releases/release")
        check(releases, f"{metainfo[0]} lists no release")
        newest = releases[0].attrib

    package_version = fields.get("Version", "")
    # (what, what it says, what it should say)
    shown = [
        ("the package's version without its revision", package_version.rsplit("-", 1)[0],
         version),
        ("the changelog's newest entry", logged, package_version),
        ("the metainfo's release", newest.get("version"), version),
        ("the metainfo release's date", newest.get("date"), logged_day),
    ]
    wrong = [f"{what} is {got!r}, expected {want!r}" for what, got, want in shown
             if got != want]
    check(not wrong, "\n  ".join([f"the programs print {version!r}, but", *wrong]))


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
        want = (f"quillarbor-cli: termData.lzma: Cannot open input file (looked for it at "
                f"{here} and {installed}; --data FILE reads another file)\n")
        check(done.returncode == 2 and done.stderr == want,
              f"without data: status {done.returncode}, stderr {done.stderr!r}\n"
              f"  expected 2 and the message {want!r}")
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
        check_starts_and_escapes(x, program, u.installed("share/quillarbor"), TITLE,
                                 START_TIMEOUT)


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


MANUAL_PAGES = ("quillarbor", "quillarbor-cli")


def manual_page(args, page):
    return os.path.join(args.prefix, "share/man/man1", page + ".1.gz")


def scalable_icon(args):
    return os.path.join(args.prefix, "share/icons/hicolor/scalable/apps/quillarbor.svg")


def case_lintian(args):
    """lintian finds neither an error nor a warning in the package (its pedantic and
    informational tags are shown in the log, not held against it)."""
    done = run_tool("lintian", "--display-info", "--pedantic", deb_path(args), timeout=300)
    tags = [line for line in done.stdout.splitlines() if line[:2] in ("E:", "W:")]
    check(done.returncode in (0, 2) and not tags,
          f"lintian: status {done.returncode}\n{done.stdout}{done.stderr}")
    print(done.stdout, end="")


def gzip_header(path):
    """(flags, modification time, extra flags) of a gzip file's header."""
    with open(path, "rb") as f:
        head = f.read(10)
    check(head[:3] == b"\x1f\x8b\x08", f"{path} is not gzip-compressed")
    return head[3], int.from_bytes(head[4:8], "little"), head[8]


def check_debian_gzip(path):
    """Compressed as Debian wants, gzip -9n: no file name or time in the header, best
    compression."""
    flags, mtime, extra = gzip_header(path)
    check(not flags & 0x08 and mtime == 0 and extra == 2,
          f"{path}: header flags {flags:#x}, time {mtime}, extra flags {extra}; expected "
          f"gzip -9n (no name, time 0, extra flags 2)")


def case_manual_pages(args):
    """Both manual pages are gzip -9n, format without a warning from man, give whatis a
    name line, and each documents every option its program's --help names."""
    with Unpacked(args) as u:
        for page in MANUAL_PAGES:
            path = u.path(manual_page(args, page))
            check(os.path.isfile(path), f"no manual page {manual_page(args, page)}")
            check_debian_gzip(path)
            done = run_tool("man", "--warnings", "-l", path,
                            env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="0"))
            check(done.returncode == 0 and not done.stderr.strip(),
                  f"man --warnings {page}: status {done.returncode}\n{done.stderr}")
            done = run_tool("lexgrog", path)
            check(done.returncode == 0 and f'"{page} - ' in done.stdout,
                  f"lexgrog {page}: status {done.returncode}, {done.stdout!r}")
        for doc in ("changelog.Debian.gz", "README.md.gz"):
            check_debian_gzip(u.path(os.path.join(args.prefix, "share/doc/quillarbor", doc)))

        with gzip.open(u.path(manual_page(args, "quillarbor-cli")), "rt",
                       encoding="utf-8") as f:
            source = f.read()
        done = subprocess.run([u.installed("bin/quillarbor-cli"), "--help"],
                              capture_output=True, text=True, timeout=60)
        check(done.returncode == 0, f"quillarbor-cli --help: status {done.returncode}")
        options = sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z0-9-]*", done.stdout)))
        commands = ("info", "roots", "reverse", "synonyms", "build", "thesauri")
        missing = [o for o in options if o.replace("-", "\\-") not in source]
        missing += [c for c in commands if f".B {c}\n" not in source
                    and f"\\fB{c}\\fR" not in source and f".BI {c} " not in source]
        check(not missing, f"quillarbor-cli(1) does not document {missing}")

        # The window's page, every option of its --help likewise.
        with gzip.open(u.path(manual_page(args, "quillarbor")), "rt", encoding="utf-8") as f:
            source = f.read()
        done = subprocess.run([u.installed("bin/quillarbor"), "--help"],
                              capture_output=True, text=True, timeout=60)
        check(done.returncode == 0, f"quillarbor --help: status {done.returncode}")
        options = sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z0-9-]*", done.stdout)))
        missing = [o for o in options if o.replace("-", "\\-") not in source]
        check(not missing, f"quillarbor(1) does not document {missing}")


# The completion cases: the command line typed, the cursor at its end, and the words that
# bash would offer. Files in the scratch folder: termData.lzma, fr.lzma, th_de.dat,
# words.txt and the folder sub/.
COMPLETIONS = [
    ("the commands", "quillarbor-cli ", ["build", "info", "reverse", "roots", "synonyms",
                                          "thesauri"]),
    ("a command begun", "quillarbor-cli r", ["reverse", "roots"]),
    ("the options before a command", "quillarbor-cli --", ["--data", "--help", "--version"]),
    ("the thesauri after --data", "quillarbor-cli --data ", ["fr.lzma", "sub/",
                                                               "termData.lzma", "th_de.dat"]),
    ("a term file begun after --data", "quillarbor-cli --data te", ["termData.lzma"]),
    ("a MyThes file begun after --data", "quillarbor-cli --data th", ["th_de.dat"]),
    ("a term file after --data=", "quillarbor-cli --data=f", ["fr.lzma"]),
    ("the commands after --data FILE", "quillarbor-cli --data fr.lzma s", ["synonyms"]),
    ("synonyms' options", "quillarbor-cli synonyms --", ["--help", "--mark"]),
    ("no word for a PATTERN", "quillarbor-cli synonyms --mark ", []),
    ("no word for a ROOT", "quillarbor-cli synonyms --mark 'h*' ", []),
    ("build's options", "quillarbor-cli build --", ["--help", "--mythes", "--utf8"]),
    ("build's SOURCE", "quillarbor-cli build --mythes w", ["words.txt"]),
    ("build's OUT", "quillarbor-cli build words.txt f", ["fr.lzma"]),
    ("nothing after OUT", "quillarbor-cli build words.txt out.lzma ", []),
    ("no options after --", "quillarbor-cli roots -- --", []),
    ("only --help for info", "quillarbor-cli info --", ["--help"]),
    ("the window's options", "quillarbor --",
     ["--clipboard", "--data", "--help", "--new-window", "--selection", "--version"]),
    ("the window's thesauri after --data", "quillarbor --data ", ["fr.lzma", "sub/",
                                                                    "termData.lzma",
                                                                    "th_de.dat"]),
    ("no second source beside --selection", "quillarbor --selection --",
     ["--data", "--help", "--new-window", "--version"]),
    ("no source beside a word", "quillarbor happy --",
     ["--data", "--help", "--new-window", "--version"]),
    ("nothing offered for a word", "quillarbor ", []),
    ("no options after the window's --", "quillarbor -- --", []),
    ("only --help for thesauri", "quillarbor-cli thesauri --", ["--help"]),
    ("no operand for thesauri", "quillarbor-cli thesauri ", []),
]


def comp_words(line):
    """The words bash hands a completion function for line: split at blanks, with "=" a word
    of its own (it is in COMP_WORDBREAKS), and an empty word after a trailing blank."""
    words = []
    for word in line.split():
        parts = re.split(r"(=)", word)
        words += [p for p in parts if p]
    if line.endswith(" "):
        words.append("")
    return words


def case_bash_completion(args):
    """The packaged completion, loaded by bash-completion, offers the commands, the options
    in their places, term files after --data and file names for build's SOURCE and OUT."""
    loader = "/usr/share/bash-completion/bash_completion"
    if not os.path.isfile(loader):
        raise test_case.Skipped("bash-completion is not installed")
    with Unpacked(args) as u, tempfile.TemporaryDirectory(prefix="quillarbor-comp-") as folder:
        for name in ("termData.lzma", "fr.lzma", "th_de.dat", "words.txt"):
            open(os.path.join(folder, name), "w").close()
        os.mkdir(os.path.join(folder, "sub"))
        wrong = []
        for name, line, want in COMPLETIONS:
            words = comp_words(line)
            # Each program's completion, loaded as bash-completion does: by the program's name.
            script = u.path(os.path.join(args.prefix, "share/bash-completion/completions",
                                         words[0]))
            program = (f"source {shlex.quote(loader)}; source {shlex.quote(script)}; "
                       f"COMP_WORDS=({' '.join(shlex.quote(w) for w in words)}); "
                       f"COMP_CWORD={len(words) - 1}; COMP_LINE={shlex.quote(line)}; "
                       f"COMP_POINT={len(line)}; COMP_TYPE=9; COMP_KEY=9; "
                       f"_{words[0].replace('-', '_')} {words[0]} "
                       f"{shlex.quote(words[-1])} {shlex.quote(words[-2])}; "
                       "printf '%s\\n' \"${COMPREPLY[@]}\"")
            done = subprocess.run(["bash", "--norc", "--noprofile", "-c", program], cwd=folder,
                                  capture_output=True, text=True, timeout=30)
            got = sorted(w for w in done.stdout.split("\n") if w)
            # _filedir marks a folder by the option "filenames"; bash then adds the slash.
            got = [w + "/" if os.path.isdir(os.path.join(folder, w)) else w for w in got]
            if done.returncode != 0 or got != sorted(want):
                wrong.append(f"{name}: {line!r} offers {got}, expected {sorted(want)}"
                             f"{' ' + done.stderr.strip() if done.stderr.strip() else ''}")
        check(not wrong, "\n  ".join(["wrong completions:", *wrong]))


def case_scalable_icon(args):
    """The committed icons are what scripts/draw_icon.py draws, and the packaged SVG, drawn
    at 128 pixels, is the packaged 128-pixel PNG (within anti-aliasing)."""
    icons = os.path.join(args.source, "res", "icons")
    with tempfile.TemporaryDirectory(prefix="quillarbor-icons-") as drawn:
        done = run_tool(sys.executable, os.path.join(args.source, "scripts", "draw_icon.py"),
                        drawn)
        check(done.returncode == 0, f"draw_icon.py failed: {done.stderr}")
        stale = [f for f in sorted(os.listdir(drawn))
                 if not filecmp.cmp(os.path.join(drawn, f), os.path.join(icons, f),
                                    shallow=False)]
        check(not stale, f"res/icons/{stale} differ from what draw_icon.py draws; run it again")

    require_tools("rsvg-convert", "compare")
    with Unpacked(args) as u, tempfile.TemporaryDirectory(prefix="quillarbor-svg-") as scratch:
        png = os.path.join(scratch, "svg-128.png")
        done = run_tool("rsvg-convert", "-w", "128", "-h", "128", "-o", png,
                        u.path(scalable_icon(args)))
        check(done.returncode == 0, f"rsvg-convert failed: {done.stderr}")
        packaged = u.path(os.path.join(args.prefix,
                                       "share/icons/hicolor/128x128/apps/quillarbor.png"))
        done = run_tool("compare", "-metric", "RMSE", png, packaged, "null:")
        # compare prints "ABSOLUTE (NORMALISED)" on standard error.
        found = re.search(r"\(([0-9.e-]+)\)", done.stderr)
        check(found, f"compare printed {done.stderr!r}")
        check(float(found.group(1)) < 0.03,
              f"the SVG drawn at 128 pixels differs from the 128-pixel PNG by "
              f"{found.group(1)} (RMSE), more than anti-aliasing explains")


def case_reproducible(args):
    """A second build of the package, outside the build folder, in a folder of another name
    and depth, with another time zone, locale and umask, gives the same bytes
    (scripts/check_reproducible.sh)."""
    # The first build's SOURCE_DATE_EPOCH, the time of the .deb's first member: a commit made
    # since then would otherwise give the second build another time.
    with open(deb_path(args), "rb") as f:
        header = f.read(8 + 60)
    check(header[:8] == b"!<arch>\n", f"{deb_path(args)} is not an ar archive")
    env = dict(package_script_env(args), SOURCE_DATE_EPOCH=header[8 + 16:8 + 28].decode().strip())
    work = tempfile.mkdtemp(prefix="quillarbor-reproducible-")
    try:
        done = run_tool(os.path.join(args.source, "scripts", "check_reproducible.sh"), work,
                        deb_path(args), env=env, timeout=850)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    check(done.returncode == 0, f"not reproducible:\n{done.stdout}{done.stderr[-6000:]}")
    print(done.stdout, end="")


CASES = {name[len("case_"):]: f for name, f in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--source", required=True)
    parser.add_argument("--thesaurus", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--help-pages", required=True)
    args = parser.parse_args()
    return run_case(args.case, CASES[args.case], args)


if __name__ == "__main__":
    sys.exit(main())
