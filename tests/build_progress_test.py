#!/usr/bin/env python3
"""quillarbor-cli build's progress line, from the real program: on a terminal (a pseudo-terminal
in raw mode) a long build shows what it does and how far, on one line that it rewrites and
clears at the end; a file or a pipe gets nothing but the messages, and the file built is the
same either way. The sources are big enough that a build takes several seconds here, well
past the second after which the line appears.

    build_progress_test.py CASE --cli PROGRAM

Exit status: 0 pass, 1 fail.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import tty

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scripts"))
from test_case import check, run_case  # noqa: E402

RECORDS = 500_000  # some four seconds of compressing here
SYNONYMS = 1_000_000

PROGRESS = re.compile(rb"\rquillarbor-cli build: (reading|converting|compressing|writing)"
                      rb"(?: (\d+)%)?")


def write_records(path):
    """Two-term records, every term distinct."""
    with open(path, "w") as out:
        for i in range(RECORDS):
            out.write(f"root{i:07d},term{i:07d}\n")


def write_mythes(path):
    """One MyThes entry with SYNONYMS synonyms and an antonym, which the build leaves out and
    warns about."""
    with open(path, "w") as out:
        out.write("UTF-8\nentry|1\n(noun)")
        out.write("".join(f"|syn{i:08d}" for i in range(SYNONYMS)))
        out.write("|opposite (antonym)\n")


def build_on_terminal(cli, args):
    """Runs build with standard error on a pseudo-terminal; returns its status and every
    byte it wrote there, read while it runs so that it never blocks on a full terminal."""
    master, slave = os.openpty()
    tty.setraw(slave)
    with tempfile.TemporaryFile() as stdout:
        proc = subprocess.Popen([cli, "build", *args], stdin=subprocess.DEVNULL, stdout=stdout,
                                stderr=slave)
        os.close(slave)
        written = bytearray()
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # EIO: the program's side is closed
                break
            if not chunk:
                break
            written += chunk
        os.close(master)
        status = proc.wait(timeout=300)
        stdout.seek(0)
        check(stdout.read() == b"", "build printed on standard output")
    return status, bytes(written)


def build_to(cli, args, stderr):
    """Runs build with standard error to stderr (subprocess.PIPE or a file); returns its status
    and what standard error got."""
    proc = subprocess.run([cli, "build", *args], stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=stderr, timeout=300)
    return proc.returncode, proc.stderr


def screen(written):
    """The lines a terminal shows after written: '\\r' goes back to the line's start, later
    characters overwrite earlier ones, '\\n' starts the next line. Trailing blanks dropped."""
    lines, line, column = [], [], 0
    for byte in written:
        if byte == ord("\r"):
            column = 0
        elif byte == ord("\n"):
            lines.append(bytes(line).rstrip(b" "))
            line, column = [], 0
        else:
            if column < len(line):
                line[column] = byte
            else:
                line.append(byte)
            column += 1
    lines.append(bytes(line).rstrip(b" "))
    return lines


def check_progress(written, messages):
    """The line was shown, compressing rose to 100 %, and once it is cleared the terminal
    holds exactly the messages that a file gets."""
    shown = PROGRESS.findall(written)
    check(shown, f"no progress line on the terminal; it got {written[:400]!r}")
    compressing = [int(p) for what, p in shown if what == b"compressing"]
    check(compressing, f"no compressing step shown: {shown[:20]}")
    check(compressing == sorted(compressing) and compressing[-1] == 100,
          f"compressing did not rise to 100 %: {compressing}")
    check(all(0 <= p <= 100 for p in compressing), f"a percent out of range: {compressing}")
    lines = screen(written)
    check(lines[-1] == b"", f"the progress line was left standing: {lines[-1]!r}")
    expected = messages.split(b"\n")
    check(lines == expected, f"the terminal shows {lines[:5]}, a file got {expected[:5]}")


def case_terminal_and_pipe(args):
    work = tempfile.mkdtemp(prefix="quillarbor-progress-")
    try:
        source = os.path.join(work, "records.txt")
        write_records(source)
        on_terminal, through_pipe = os.path.join(work, "a.lzma"), os.path.join(work, "b.lzma")
        status, written = build_on_terminal(args.cli, [source, on_terminal])
        check(status == 0, f"exit status {status} on a terminal: {written[-400:]!r}")
        check_progress(written, b"")
        status, err = build_to(args.cli, [source, through_pipe], subprocess.PIPE)
        check(status == 0 and err == b"", f"exit status {status} with a pipe, which got {err!r}")
        with open(on_terminal, "rb") as a, open(through_pipe, "rb") as b:
            check(a.read() == b.read(), "the file built on a terminal differs from the other")
        info = subprocess.run([args.cli, "--data", on_terminal, "info"], capture_output=True,
                              text=True, timeout=120)
        check(info.returncode == 0 and f"terms {2 * RECORDS}\nrecords {RECORDS}\n" in info.stdout,
              f"the file built does not load as it should: {info.stdout!r} {info.stderr!r}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def case_file(args):
    work = tempfile.mkdtemp(prefix="quillarbor-progress-")
    try:
        source = os.path.join(work, "records.txt")
        write_records(source)
        with open(os.path.join(work, "err"), "w+b") as err_file:
            status, _ = build_to(args.cli, [source, os.path.join(work, "out.lzma")], err_file)
            err_file.seek(0)
            err = err_file.read()
        check(status == 0 and err == b"", f"exit status {status}; the file got {err!r}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def case_mythes_warning(args):
    work = tempfile.mkdtemp(prefix="quillarbor-progress-")
    try:
        source = os.path.join(work, "th_big.dat")
        write_mythes(source)
        build_args = ["--mythes", source, os.path.join(work, "out.lzma")]
        status, messages = build_to(args.cli, build_args, subprocess.PIPE)
        check(status == 0 and b"left out 1 antonym" in messages,
              f"exit status {status}; standard error got {messages!r}")
        status, written = build_on_terminal(args.cli, build_args)
        check(status == 0, f"exit status {status} on a terminal: {written[-400:]!r}")
        check_progress(written, messages)
    finally:
        shutil.rmtree(work, ignore_errors=True)


CASES = {
    "terminal_and_pipe": case_terminal_and_pipe,
    "file": case_file,
    "mythes_warning": case_mythes_warning,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=CASES)
    parser.add_argument("--cli", required=True)
    args = parser.parse_args()
    return run_case(args.case, CASES[args.case], args)


if __name__ == "__main__":
    sys.exit(main())
