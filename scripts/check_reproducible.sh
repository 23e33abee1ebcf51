#!/usr/bin/env bash
# Checks that the Debian package is reproducible: builds it (scripts/package.sh) in two
# folders of different names and depths, with another time zone, locale and umask for the
# second, and compares the two .deb files byte for byte. On a difference it lists the files
# that differ (diffoscope shows more, where it is installed).
#
#   scripts/check_reproducible.sh [WORK_DIR [FIRST_DEB]]
#
# WORK_DIR (default: a scratch folder, removed afterwards) holds the builds. With FIRST_DEB,
# a package that scripts/package.sh already made, only the second build is made.
# Exit status: 0 when both packages are the same, 1 when they differ or a build fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${1:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
work=$(realpath -m "$work")

if [ -n "${2:-}" ]; then
  first=$(realpath "$2")
else
  first=$("$root/scripts/package.sh" "$work/first")
fi
second=$(umask 0002 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 \
  "$root/scripts/package.sh" "$work/second/a/deeper/folder")

if cmp -s "$first" "$second"; then
  sum=$(sha256sum <"$first" | cut -c1-16)
  echo "reproducible: $(basename "$first") is the same from both builds (sha256 $sum...)"
  exit 0
fi
echo "reproducible: the two builds differ: $first $second" >&2
a=$work/unpacked/1 b=$work/unpacked/2
rm -rf "$a" "$b" && mkdir -p "$a" "$b"
dpkg-deb -R "$first" "$a" && dpkg-deb -R "$second" "$b"
if diff -rq "$a" "$b" >&2; then
  echo "reproducible: the same files; the archives differ in their times, owners or order" >&2
fi
if command -v diffoscope >/dev/null; then
  diffoscope "$first" "$second" >&2 || true
fi
exit 1
