#!/usr/bin/env bash
# Builds the libraries that Debian ships for Linux only, for mingw-w64, into DEPS_DIR:
# liblzma from Debian's own source package of xz-utils, and GoogleTest from
# /usr/src/googletest. Both are static. Each is cached behind a stamp that names its source
# version and the toolchain file it was built with, so a second run rebuilds nothing.
#
#   scripts/windows_deps.sh DEPS_DIR
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps=$(realpath -m "$1")
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${QUILLARBOR_JOBS:-6}
mkdir -p "$deps/src"

# What a cached build depends on besides its source: the toolchain file and the compiler.
toolchain_key="$(sha256sum <"$toolchain" | cut -c1-16)"
toolchain_key+=" $(x86_64-w64-mingw32-g++-posix -dumpfullversion)"

# Runs a step with its output in LOG, shown only when the step fails.
quietly() {
  local log=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "windows_deps: failed, see $log" >&2
    exit 1
  fi
}

# Configures one CMake project for mingw, installing into the deps prefix. Ninja, because
# Make builds GoogleTest's libraries one after the other (44 s against 22 s).
cmake_configure() {
  local src=$1 build=$2
  shift 2
  quietly "$build.log" cmake -G Ninja -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQUILLARBOR_WIN_DEPS="$deps" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" \
    -DBUILD_SHARED_LIBS=OFF "$@"
}

# liblzma. The source package comes through apt, which checks its signature and checksums.
xz_version=$(dpkg-query -W -f='${source:Version}' liblzma5)
xz_stamp="xz-utils $xz_version $toolchain_key"
if [ "$(cat "$deps/liblzma.stamp" 2>/dev/null)" != "$xz_stamp" ]; then
  SECONDS=0
  echo "windows_deps: building liblzma for mingw (Linux has xz-utils $xz_version)"
  "$root/scripts/add_deb_src.sh"
  rm -rf "$deps/src/xz"
  mkdir -p "$deps/src/xz"
  # The version that Linux links when the archive still has it, else the archive's newest.
  # dpkg-source unpacks it with Debian's patches applied; as root apt notes that the
  # download runs unsandboxed.
  (
    cd "$deps/src/xz"
    apt-get source -q "xz-utils=$xz_version" >/dev/null 2>&1 ||
      apt-get source -q xz-utils >/dev/null
  )
  src=$(find "$deps/src/xz" -mindepth 1 -maxdepth 1 -type d -name 'xz-utils-*' | head -n1)
  log=$deps/src/xz/build.log
  echo "windows_deps: unpacked $(basename "$(ls "$deps"/src/xz/*.dsc)" .dsc)"
  if [ -f "$src/CMakeLists.txt" ]; then
    # Only the library and its headers, not xz.exe and xzdec.exe.
    cmake_configure "$src" "$deps/src/xz/build"
    quietly "$log" cmake --build "$deps/src/xz/build" --target liblzma --parallel "$jobs"
    for component in liblzma_Runtime liblzma_Development; do
      quietly "$log" cmake --install "$deps/src/xz/build" --component "$component"
    done
  else
    # Versions before CMake support: autotools, library only.
    cd "$src"
    quietly "$log" ./configure --host=x86_64-w64-mingw32 --prefix="$deps" \
      CC=x86_64-w64-mingw32-gcc-posix --enable-static --disable-shared --disable-xz \
      --disable-xzdec --disable-lzmadec --disable-lzmainfo --disable-scripts --disable-doc \
      --disable-nls
    quietly "$log" make -j"$jobs" -C src/liblzma install
    cd - >/dev/null
  fi
  echo "$xz_stamp" >"$deps/liblzma.stamp"
  echo "windows_deps: liblzma took $SECONDS s"
fi

# GoogleTest: gtest, gtest_main, gmock and gmock_main, from the same version as Linux uses.
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
gtest_stamp="googletest $gtest_version $toolchain_key"
if [ "$(cat "$deps/googletest.stamp" 2>/dev/null)" != "$gtest_stamp" ]; then
  SECONDS=0
  echo "windows_deps: building GoogleTest $gtest_version for mingw"
  rm -rf "$deps/src/googletest-build" "$deps/src/googletest-build.log"
  cmake_configure /usr/src/googletest "$deps/src/googletest-build" -DBUILD_GMOCK=ON
  quietly "$deps/src/googletest-build.log" cmake --build "$deps/src/googletest-build" \
    --parallel "$jobs"
  quietly "$deps/src/googletest-build.log" cmake --install "$deps/src/googletest-build"
  echo "$gtest_stamp" >"$deps/googletest.stamp"
  echo "windows_deps: GoogleTest took $SECONDS s"
fi
