#!/usr/bin/env bash
# Builds the Debian package of Quillarbor and prints its path. The build installs under /usr,
# as a Debian package should, so the desktop entry names /usr/bin/quillarbor and starts it in
# /usr/share/quillarbor. It builds only what the package holds (no tests, no benchmarks), with
# Debian's hardening flags, and reproducibly: the same sources give the same .deb, byte for
# byte, whatever the folder and the time of the build.
#
#   scripts/package.sh [BUILD_DIR]      (default: build-deb)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${1:-$root/build-deb}")

"$root/scripts/setup.sh" --for package --packages-only >&2

# As dpkg-buildpackage does: the modes of what the build makes (the .deb's own members too)
# do not follow the caller's umask.
umask 022

# Every time the build records (the files' times in the .deb) is the last commit's, unless
# the caller says otherwise.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) ||
    { echo "package: not a git checkout; set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH

# Debian's flags, with every hardening feature (bindnow too). dpkg-buildflags maps the folder
# it runs in to "." in the debug information and in __FILE__; the build folder gets the same,
# given later so that it wins where it lies inside the sources.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { (cd "$root" && dpkg-buildflags --get "$1"); }
cxxflags="$(flags CPPFLAGS) $(flags CXXFLAGS) -ffile-prefix-map=$build_dir=."
ldflags=$(flags LDFLAGS)

# Always from scratch: what records SOURCE_DATE_EPOCH (Qt's resource compiler gives it to the
# icons as their time) would otherwise keep the time of the commit it was first built at.
if [ -f "$build_dir/CMakeCache.txt" ]; then
  cmake --build "$build_dir" --target clean >&2
fi
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} \
  "$root/scripts/setup.sh" --for package "$build_dir" -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DQUILLARBOR_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" >&2
cd "$build_dir"
log=$(cpack -G DEB) || { printf '%s\n' "$log" >&2; exit 1; }
# CPack ends with "CPack: - package: PATH generated."
deb=$(printf '%s\n' "$log" | sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' | tail -n 1)
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  printf '%s\n' "$log" >&2
  echo "package: cpack made no .deb" >&2
  exit 1
fi
echo "$deb"
