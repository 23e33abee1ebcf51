#!/usr/bin/env bash
# Everything the Windows cross build needs on a Debian 12 machine: the mingw-w64 toolchain
# (posix threads), Wine to run its tests, and liblzma and GoogleTest built for mingw into
# BUILD_DIR/deps. Safe to run again: it installs only what is missing and rebuilds nothing
# that is cached.
#
#   scripts/setup_windows.sh [BUILD_DIR]     (default: build-win)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${1:-$root/build-win}")

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# wine and wine64 without recommends: the fonts, gecko and mono stubs are not needed for
# console tests, and they add about 160 MB. dpkg-dev unpacks the source package of xz-utils.
packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev
  wine wine64
  cmake ninja-build dpkg-dev xz-utils googletest
  imagemagick fp-utils-3.2.2 xvfb xauth xdotool xclip python3 nsis
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup_windows: installing ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
fi

"$root/scripts/windows_deps.sh" "$build_dir/deps"
