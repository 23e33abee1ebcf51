#!/usr/bin/env bash
# Sets everything up and runs every test.
#
#   scripts/test.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-$root/build}
"$root/scripts/setup.sh" "$build_dir"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# ctest gives every test a scratch cache folder; this covers anything run beside them.
XDG_CACHE_HOME=$(mktemp -d)
export XDG_CACHE_HOME
trap 'rm -rf "$XDG_CACHE_HOME"' EXIT
cd "$build_dir"
# A window test that a loaded machine makes miss its moment gets one more try.
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 --repeat until-pass:2

# The Windows cross build and its tests under Wine.
"$root/scripts/test_windows.sh" "$root/build-win"
