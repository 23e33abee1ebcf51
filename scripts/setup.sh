#!/usr/bin/env bash
# Everything a fresh Debian 12 machine needs before Quillarbor builds: the packages, the
# default thesaurus text, and the build itself. Safe to run again: it installs only what is
# missing and rebuilds only what changed.
#
#   scripts/setup.sh [BUILD_DIR [CMAKE_ARGS...]]     (default: build)
#   scripts/setup.sh --packages-only                 (the packages alone)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-$root/build}
shift $(($# > 0 ? 1 : 0))

packages=(
  build-essential cmake pkg-config liblzma-dev libxxhash-dev xz-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev g++-mingw-w64-x86-64-posix
  qt6-base-dev libgl-dev
  xvfb xauth xdotool xclip x11-utils openbox time python3 fonts-dejavu-core
  desktop-file-utils appstream imagemagick
  fp-utils-3.2.2 libchm-bin
  xdg-utils dpkg-dev lintian bash-completion librsvg2-bin
)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "setup: installing ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

[ "$build_dir" != --packages-only ] || exit 0

# A caller that has the thesaurus text already (the package tests) names it.
thesaurus=${QUILLARBOR_THESAURUS_SOURCE:-$("$root/scripts/fetch_thesaurus.sh")}

cmake -S "$root" -B "$build_dir" -DQUILLARBOR_THESAURUS_SOURCE="$thesaurus" "$@" >/dev/null
cmake --build "$build_dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
