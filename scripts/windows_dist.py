#!/usr/bin/env python3
"""The files a Windows user is given, made the same from the same sources, byte for byte.

    windows_dist.py epoch SOURCE_DIR OUT
    windows_dist.py gather --epoch FILE --license LICENSE --out DIR FILE...
    windows_dist.py zip --epoch FILE --out ZIP DIR NAME...

epoch writes the time every file of the distribution carries, SOURCE_DATE_EPOCH or else the
last commit's, into OUT, and touches OUT only when that time changed: what depends on it is
made again only then. gather copies each FILE into DIR, compiled help with its times of the
day set from that time (the compiler writes the time it ran), and LICENSE as DIR/LICENSE
with CR LF line ends (kind to Notepad). zip packs DIR's NAMEs, in that order, into ZIP under
DIR's name: every entry with that time and fixed attributes, none of the builder's owner,
time zone or umask. Exit status 0, or 1 with a message on standard error.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import time
import zipfile

# The earliest time a zip entry can hold.
ZIP_EPOCH = 315532800  # 1980-01-01 00:00:00 UTC


class DistError(Exception):
    pass


def read_epoch(path):
    with open(path, encoding="ascii") as f:
        text = f.read().strip()
    if not text.isdigit():
        raise DistError(f"{path}: no time in seconds since 1970: {text!r}")
    return int(text)


def epoch(source_dir, out):
    value = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not value:
        try:
            done = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                                  capture_output=True, text=True, check=False)
            value = done.stdout.strip() if done.returncode == 0 else ""
        except OSError:  # no git
            value = ""
        if not value:
            raise DistError(f"{source_dir} is not a git checkout: set SOURCE_DATE_EPOCH")
    if not value.isdigit():
        raise DistError(f"SOURCE_DATE_EPOCH is no time in seconds since 1970: {value!r}")
    try:
        with open(out, encoding="ascii") as f:
            if f.read() == value + "\n":
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    write_atomically(out, (value + "\n").encode("ascii"))


def write_atomically(path, data):
    partial = path + ".partial"
    with open(partial, "wb") as f:
        f.write(data)
    os.replace(partial, path)


def encint(data, at):
    """A CHM directory's variable-length number at data[at:]: 7 bits a byte, high bit set on
    every byte but the last. Returns the number and where the next field begins."""
    value = 0
    while True:
        if at >= len(data):
            raise DistError("a directory entry runs past the end of the file")
        byte = data[at]
        at += 1
        value = (value << 7) | (byte & 0x7F)
        if byte < 0x80:
            return value, at


def chm_system_file(data):
    """Where the compiled help's #SYSTEM file lies (it is in the uncompressed section 0): the
    directory's listing chunks (PMGL) name it with its section, offset and length. Read here
    by hand: neither Python's library nor Debian's Python packages read CHM files."""
    if data[:4] != b"ITSF" or len(data) < 0x58:
        raise DistError("no compiled help file (no ITSF header)")
    version = struct.unpack_from("<I", data, 4)[0]
    dir_at, dir_size = struct.unpack_from("<QQ", data, 0x48)
    content_at = struct.unpack_from("<Q", data, 0x58)[0] if version >= 3 else dir_at + dir_size
    if data[dir_at:dir_at + 4] != b"ITSP":
        raise DistError("no directory (ITSP) in the compiled help")
    header_size, _, chunk_size = struct.unpack_from("<III", data, dir_at + 8)
    chunks = struct.unpack_from("<I", data, dir_at + 0x2C)[0]
    for index in range(chunks):
        chunk = dir_at + header_size + index * chunk_size
        if data[chunk:chunk + 4] != b"PMGL":
            continue
        free = struct.unpack_from("<I", data, chunk + 4)[0]
        at, end = chunk + 0x14, chunk + chunk_size - free
        while at < end:
            length, at = encint(data, at)
            name = data[at:at + length]
            at += length
            section, at = encint(data, at)
            offset, at = encint(data, at)
            size, at = encint(data, at)
            if name == b"/#SYSTEM" and section == 0:
                return content_at + offset, size
    raise DistError("no #SYSTEM file in the compiled help")


def fix_chm_times(data, seconds):
    """The compiler's two records of when it ran, the header's and #SYSTEM's (code 10), both
    the milliseconds of the day, set to the time of the day of seconds."""
    at, size = chm_system_file(data)
    end = at + size
    if end > len(data):
        raise DistError("the compiled help's #SYSTEM file runs past its end")
    data = bytearray(data)
    ms = (seconds % 86400) * 1000
    struct.pack_into(">I", data, 0x10, ms)
    at += 4  # the #SYSTEM version
    found = False
    while at + 4 <= end:
        code, length = struct.unpack_from("<HH", data, at)
        if code == 10 and length >= 4:
            struct.pack_into("<I", data, at + 4, ms)
            found = True
        at += 4 + length
    if not found:
        raise DistError("no time record in the compiled help's #SYSTEM file")
    return bytes(data)


def gather(epoch_file, license_file, out_dir, files):
    seconds = read_epoch(epoch_file)
    os.makedirs(out_dir, exist_ok=True)
    for path in files:
        target = os.path.join(out_dir, os.path.basename(path))
        if path.lower().endswith(".chm"):
            with open(path, "rb") as f:
                write_atomically(target, fix_chm_times(f.read(), seconds))
        else:
            shutil.copyfile(path, target)
    with open(license_file, "rb") as f:
        text = f.read().replace(b"\r\n", b"\n")
    write_atomically(os.path.join(out_dir, "LICENSE"), text.replace(b"\n", b"\r\n"))


def make_zip(epoch_file, out, folder, names):
    stamp = time.gmtime(max(read_epoch(epoch_file), ZIP_EPOCH))[:6]
    top = os.path.basename(os.path.normpath(folder))

    def entry(name, mode):
        info = zipfile.ZipInfo(name, date_time=stamp)
        info.create_system = 3  # Unix, so that the mode below means what it says
        info.external_attr = mode << 16
        return info

    partial = out + ".partial"
    with zipfile.ZipFile(partial, "w") as z:
        folder_entry = entry(top + "/", 0o40755)
        folder_entry.external_attr |= 0x10  # the MS-DOS directory attribute
        z.writestr(folder_entry, b"")
        for name in names:
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            mode = 0o100755 if name.lower().endswith(".exe") else 0o100644
            z.writestr(entry(f"{top}/{name}", mode), data, compress_type=zipfile.ZIP_DEFLATED,
                       compresslevel=9)
    os.replace(partial, out)


def main():
    parser = argparse.ArgumentParser(description="The files a Windows user is given.")
    commands = parser.add_subparsers(dest="command", required=True)
    p = commands.add_parser("epoch")
    p.add_argument("source_dir")
    p.add_argument("out")
    p = commands.add_parser("gather")
    p.add_argument("--epoch", required=True)
    p.add_argument("--license", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("files", nargs="+")
    p = commands.add_parser("zip")
    p.add_argument("--epoch", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("folder")
    p.add_argument("names", nargs="+")
    args = parser.parse_args()
    if args.command == "epoch":
        epoch(args.source_dir, args.out)
    elif args.command == "gather":
        gather(args.epoch, args.license, args.out, args.files)
    else:
        make_zip(args.epoch, args.out, args.folder, args.names)


if __name__ == "__main__":
    try:
        main()
    except (DistError, OSError, struct.error) as e:
        print(f"windows_dist: {e}", file=sys.stderr)
        sys.exit(1)
