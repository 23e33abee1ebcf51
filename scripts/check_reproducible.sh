#!/usr/bin/env bash
# Checks that the Debian package is reproducible: builds it (scripts/package.sh) in two
# folders of different names and depths, with another time zone, locale and umask for the
# second, and compares the two .deb files byte for byte. On a difference it lists the files
# that differ (diffoscope shows more, where it is installed). With --windows it does the same
# for the Windows setup program and portable zip of the cross build.
#
#   scripts/check_reproducible.sh [WORK_DIR [FIRST_DEB]]
#   scripts/check_reproducible.sh --windows [WORK_DIR [FIRST_BUILD_DIR]]
#
# WORK_DIR (default: a scratch folder, removed afterwards) holds the builds. With FIRST_DEB,
# a package that scripts/package.sh already made, only the second build is made; likewise
# with FIRST_BUILD_DIR, a Windows build folder whose dist/ holds the two files, whose
# libraries (QUILLARBOR_WIN_DEPS), data file and build type the second build takes.
# Without it the Windows builds take QUILLARBOR_WIN_DEPS (default: build-win/deps, made by
# scripts/setup_windows.sh when missing) and QUILLARBOR_TERM_DATA_FILE (default:
# build/termData.lzma) from the environment.
# Exit status: 0 when both builds are the same, 1 when they differ or a build fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
windows=false
if [ "${1:-}" = --windows ]; then
  windows=true
  shift
fi
work=${1:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
work=$(realpath -m "$work")

# One value of a build folder's CMakeCache.txt.
cache_value() {
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

# Builds the Windows files from scratch in folder $1, with the libraries, data file and build
# type of $deps, $data and $build_type; prints nothing but the build's own output on stderr.
windows_build() {
  rm -rf "$1"
  cmake -G Ninja -S "$root" -B "$1" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DQUILLARBOR_WIN_DEPS="$deps" -DQUILLARBOR_TERM_DATA_FILE="$data" \
    -DCMAKE_BUILD_TYPE="$build_type" -DBUILD_TESTING=OFF -DQUILLARBOR_BENCH=OFF >&2
  cmake --build "$1" --target windows_dist >&2
}

if $windows; then
  if [ -n "${2:-}" ]; then
    first=$(realpath "$2")
    deps=$(cache_value "$first" QUILLARBOR_WIN_DEPS)
    data=$(cache_value "$first" QUILLARBOR_TERM_DATA_FILE)
    build_type=$(cache_value "$first" CMAKE_BUILD_TYPE)
  else
    first=$work/first
    deps=$(realpath -m "${QUILLARBOR_WIN_DEPS:-$root/build-win/deps}")
    if [ ! -f "$deps/liblzma.stamp" ]; then
      "$root/scripts/setup_windows.sh" "$work" >&2
      deps=$work/deps
    fi
    data=$(realpath -m "${QUILLARBOR_TERM_DATA_FILE:-$root/build/termData.lzma}")
    build_type=RelWithDebInfo
  fi
  if [ ! -f "$data" ]; then
    echo "reproducible: no data file $data (the Linux build makes it)" >&2
    exit 1
  fi
  [ -n "${2:-}" ] || windows_build "$first"
  second=$work/second/a/deeper/folder
  (umask 0002 && export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 && windows_build "$second")
  status=0
  for path in "$first"/dist/Quillarbor-*-win64.exe "$first"/dist/Quillarbor-*-win64.zip; do
    name=$(basename "$path")
    if cmp -s "$path" "$second/dist/$name"; then
      sum=$(sha256sum <"$path" | cut -c1-16)
      echo "reproducible: $name is the same from both builds (sha256 $sum...)"
    else
      echo "reproducible: the two builds' $name differ: $path $second/dist/$name" >&2
      status=1
    fi
  done
  if [ "$status" -ne 0 ]; then
    for path in "$first"/dist/Quillarbor/*; do
      cmp -s "$path" "$second/dist/Quillarbor/$(basename "$path")" ||
        echo "reproducible: $(basename "$path") differs" >&2
    done
    if command -v diffoscope >/dev/null; then
      diffoscope "$first/dist" "$second/dist" >&2 || true
    fi
  fi
  exit "$status"
fi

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
