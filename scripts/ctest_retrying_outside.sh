#!/usr/bin/env bash
# Runs the tests of the ctest build folder it is started in. Unit and command-line tests run
# once: a failure there is the program's. Only the tests that start an X server, a window or
# Wine (labels x-server and wine) get one more try, for a loaded machine that makes a window
# miss its moment or Wine fail to start a program; each that passed only on that try is
# named on a line of its own. The second run leaves out the fixtures' setup tests, which the
# first has run. Exits non-zero when any test finally fails.
#
#   scripts/ctest_retrying_outside.sh TIMEOUT JOBS [COMMAND...]
#
# COMMAND (say xvfb-run and its options) is put before each ctest.
set -uo pipefail
timeout=$1
jobs=$2
shift 2
wrapper=("$@")
log=$(mktemp)
trap 'rm -f "$log"' EXIT
retried='^(x-server|wine)$'
ctest=(ctest --output-on-failure --parallel "$jobs" --timeout "$timeout")
status=0
"${wrapper[@]}" "${ctest[@]}" --label-exclude "$retried" || status=$?
"${wrapper[@]}" "${ctest[@]}" --label-regex "$retried" --fixture-exclude-any '.*' \
  --no-tests=ignore --repeat until-pass:2 | tee "$log" || status=$?
# ctest numbers a test's first try ("3/12 Test #5: ..."), not its second.
sed -En 's/^ +Test +#[0-9]+: ([^ ]+) [.]* *Passed .*/passed only on its retry: \1/p' "$log"
exit "$status"
