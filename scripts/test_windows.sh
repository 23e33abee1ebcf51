#!/usr/bin/env bash
# Sets up the Windows cross build, builds it and runs its tests under Wine with ctest.
#
#   scripts/test_windows.sh [BUILD_DIR]      (default: build-win)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${1:-$root/build-win}")
jobs=${QUILLARBOR_JOBS:-6}

"$root/scripts/setup_windows.sh" "$build_dir"
# Ninja for a new build folder (it builds the test files while the libraries link); a
# folder configured before keeps the generator it has.
generator=()
[ -f "$build_dir/CMakeCache.txt" ] || generator=(-G Ninja)
cmake "${generator[@]}" -S "$root" -B "$build_dir" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DQUILLARBOR_WIN_DEPS="$build_dir/deps" \
  -DQUILLARBOR_TERM_DATA_FILE="${QUILLARBOR_TERM_DATA_FILE:-$root/build/termData.lzma}" >/dev/null
cmake --build "$build_dir" --parallel "$jobs"

# One persistent wineserver for the whole run, ended however the run ends.
. "$root/scripts/wine_env.sh"
trap 'wine_stop' EXIT
wine_start "$build_dir"
cd "$build_dir"
# The window tests need an X server for Wine's windows; the end-to-end tests start their own.
# Wine now and then fails to start a program at all on a heavily loaded machine (the test
# ends in 0.01 s with no output): the tests that start Wine get one more try, which tells
# that apart from a real failure.
"$root/scripts/ctest_retrying_outside.sh" 600 "$jobs" xvfb-run -a -s "-screen 0 1280x1024x24"
