#!/usr/bin/env python3
"""Tests of the compiled help, Quillarbor.chm, as the build made it from the help pages.

    chm_test.py CASE --chm PATH --pages DIR

DIR is res/help, the pages' sources. The file is unpacked by extract_chmLib (Debian's
libchm-bin), a reader that shares no code with the compiler. Exit status: 0 pass, 1 fail,
77 skip (no extract_chmLib).
"""

import argparse
import html.parser
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
TITLE = "Quillarbor Help"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def project_files(pages):
    """The [FILES] section of the project: every file the help is made of."""
    files, section = [], None
    with open(os.path.join(pages, "Quillarbor.hhp"), encoding="ascii") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                section = line
            elif line and section == "[FILES]":
                files.append(line)
    return files


class _Sitemap(html.parser.HTMLParser):
    """The Name and Local parameters of each entry of a contents or index file."""

    def __init__(self):
        super().__init__()
        self.entries, self._entry = [], None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "object" and attrs.get("type") == "text/sitemap":
            self._entry = {}
        elif tag == "param" and self._entry is not None:
            self._entry[attrs.get("name")] = attrs.get("value")

    def handle_endtag(self, tag):
        if tag == "object" and self._entry is not None:
            self.entries.append((self._entry.get("Name"), self._entry.get("Local")))
            self._entry = None


def sitemap(path):
    parser = _Sitemap()
    with open(path, encoding="latin-1") as f:
        parser.feed(f.read())
    return parser.entries


def system_entries(path):
    """The #SYSTEM file's entries by code: after a 4-byte version, records of a 16-bit code,
    a 16-bit length and that many bytes."""
    with open(path, "rb") as f:
        data = f.read()
    entries, at = {}, 4
    while at + 4 <= len(data):
        code, length = struct.unpack_from("<HH", data, at)
        entries[code] = data[at + 4:at + 4 + length].rstrip(b"\0")
        at += 4 + length
    return entries


def unpack(chm):
    out = tempfile.mkdtemp(prefix="quillarbor-chm-")
    done = subprocess.run(["extract_chmLib", chm, out], capture_output=True, text=True,
                          timeout=60)
    check(done.returncode == 0, f"extract_chmLib failed: {done.stderr}")
    return out


def case_unpacks_to_the_pages(args, out):
    """Every file of the help comes out byte for byte as its source."""
    files = project_files(args.pages)
    check("index.html" in files, f"the project lists no index.html: {files}")
    sources = sorted(f for f in os.listdir(args.pages) if f.endswith((".html", ".css", ".png")))
    check(sorted(files) == sources, f"the project lists {sorted(files)}, the folder has {sources}")
    for name in files:
        unpacked = os.path.join(out, name)
        check(os.path.isfile(unpacked), f"{name} is not in the compiled help")
        with open(unpacked, "rb") as a, open(os.path.join(args.pages, name), "rb") as b:
            check(a.read() == b.read(), f"{name} differs from its source")


def case_has_contents_index_and_search(args, out):
    """The table of contents lists each page once, every keyword leads to a page of the help,
    the title and first page are set, and the full-text search index is there."""
    pages = [f for f in project_files(args.pages) if f.endswith(".html")]
    contents = sitemap(os.path.join(out, "contents.hhc"))
    listed = [local for _, local in contents]
    check(sorted(listed) == sorted(pages), f"contents lists {listed}, the pages are {pages}")
    check(listed[0] == "index.html", f"the contents begin with {listed[0]}, not index.html")
    keywords = sitemap(os.path.join(out, "keywords.hhk"))
    check(len(keywords) >= 10, f"only {len(keywords)} keywords in the index")
    # A keyword may lead to a place in a page (page.html#place).
    strays = [(name, local) for name, local in keywords if local.split("#")[0] not in pages]
    check(not strays, f"keywords that lead nowhere: {strays}")
    system = system_entries(os.path.join(out, "#SYSTEM"))
    check(system.get(3) == TITLE.encode(), f"title {system.get(3)!r}, expected {TITLE!r}")
    check(system.get(2) == b"index.html", f"first page {system.get(2)!r}")
    search = os.path.join(out, "$FIftiMain")
    check(os.path.isfile(search) and os.path.getsize(search) > 0, "no full-text search index")


CASES = {name[len("case_"):]: f for name, f in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--chm", required=True)
    parser.add_argument("--pages", required=True)
    args = parser.parse_args()
    if shutil.which("extract_chmLib") is None:
        print(f"skip {args.case}: extract_chmLib (libchm-bin) is missing")
        return 77
    out = None
    try:
        out = unpack(args.chm)
        CASES[args.case](args, out)
    except Failure as failure:
        print(f"FAIL {args.case}: {failure}", file=sys.stderr)
        return 1
    finally:
        if out:
            shutil.rmtree(out, ignore_errors=True)
    print(f"ok {args.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
