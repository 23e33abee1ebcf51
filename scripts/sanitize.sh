#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its
# own and runs the whole test suite there.
#
#   scripts/sanitize.sh [BUILD_DIR]      (default: build-asan)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-$root/build-asan}
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# quillarbor-cli keeps the shared C++ runtime here, so that AddressSanitizer sees its new and
# delete.
"$root/scripts/setup.sh" "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLARBOR_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
  -DQUILLARBOR_CLI_STATIC=OFF
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# ctest gives every test a scratch cache folder; this covers anything run beside them.
XDG_CACHE_HOME=$(mktemp -d)
export XDG_CACHE_HOME
log=$(mktemp)
trap 'rm -rf "$XDG_CACHE_HOME" "$log"' EXIT
cd "$build_dir"
# Unit and command-line tests run once: a failure there is the program's. Only the tests that
# start an X server or a window (their labels) get one more try, for a loaded machine that
# makes a window miss its moment; each that passed only on that try is named. The second run
# leaves out the fixtures' setup tests, which the first has run.
retried='^(x-server|wine)$'
ctest=(ctest --output-on-failure --parallel "$(nproc)" --timeout 900)
status=0
"${ctest[@]}" --label-exclude "$retried" || status=$?
"${ctest[@]}" --label-regex "$retried" --fixture-exclude-any '.*' --no-tests=ignore \
  --repeat until-pass:2 | tee "$log" || status=$?
# ctest numbers a test's first try ("3/12 Test #5: ..."), not its second.
sed -En 's/^ +Test +#[0-9]+: ([^ ]+) [.]* *Passed .*/passed only on its retry: \1/p' "$log"
exit "$status"
