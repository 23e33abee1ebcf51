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
log=$(mktemp)
trap 'rm -rf "$XDG_CACHE_HOME" "$log"' EXIT
cd "$build_dir"
# Unit and command-line tests run once: a failure there is the program's. Only the tests that
# start an X server, a window or Wine (their labels) get one more try, for a loaded machine
# that makes a window miss its moment; each that passed only on that try is named. The second
# run leaves out the fixtures' setup tests, which the first has run.
retried='^(x-server|wine)$'
ctest=(ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
status=0
"${ctest[@]}" --label-exclude "$retried" || status=$?
"${ctest[@]}" --label-regex "$retried" --fixture-exclude-any '.*' --no-tests=ignore \
  --repeat until-pass:2 | tee "$log" || status=$?
# ctest numbers a test's first try ("3/12 Test #5: ..."), not its second.
sed -En 's/^ +Test +#[0-9]+: ([^ ]+) [.]* *Passed .*/passed only on its retry: \1/p' "$log"
[ "$status" -eq 0 ] || exit "$status"

# The Windows cross build and its tests under Wine.
QUILLARBOR_TERM_DATA_FILE=${QUILLARBOR_TERM_DATA_FILE:-$build_dir/termData.lzma} \
  "$root/scripts/test_windows.sh" "$windows_build_dir"
