#!/usr/bin/env bash
# Checks that PROGRAM.exe loads each DLL named only at the first call into it: the DLL is not
# in the import table, whose DLLs Windows loads before main, while the program still names it
# (the delay-load thunks load it by that name).
#
#   loads_at_first_call.sh OBJDUMP PROGRAM.exe DLL...
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/import_table.sh"
objdump=$1
program=$2
shift 2
imports=$(imported_dlls "$objdump" "$program") || exit 1
status=0
for dll in "$@"; do
  if grep -qxF "$dll" <<<"$imports"; then
    echo "$program imports $dll before main" >&2
    status=1
  elif ! grep -qaixF "$dll" <(strings -a "$program"); then
    echo "$program does not name $dll at all" >&2
    status=1
  fi
done
exit $status
