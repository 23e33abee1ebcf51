#!/usr/bin/env bash
# Sets everything up and runs every test: the Linux build's, then the Windows build's under
# Wine (on the data file the Linux build made).
#
#   scripts/test.sh [BUILD_DIR [WINDOWS_BUILD_DIR]]      (default: build and build-win)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${1:-$root/build}")
windows_build_dir=$(realpath -m "${2:-$root/build-win}")
"$root/scripts/setup.sh" "$build_dir"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# ctest gives every test a scratch cache folder; this covers anything run beside them.
XDG_CACHE_HOME=$(mktemp -d)
export XDG_CACHE_HOME
trap 'rm -rf "$XDG_CACHE_HOME"' EXIT
cd "$build_dir"
"$root/scripts/ctest_retrying_outside.sh" 600 "$(nproc)"

# The Windows cross build and its tests under Wine.
QUILLARBOR_TERM_DATA_FILE=${QUILLARBOR_TERM_DATA_FILE:-$build_dir/termData.lzma} \
  "$root/scripts/test_windows.sh" "$windows_build_dir"
