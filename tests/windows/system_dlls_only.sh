#!/usr/bin/env bash
# Checks that each Windows program imports only DLLs that every Windows has, so that it runs
# from any folder without a runtime beside it: libstdc++, libgcc and winpthread must be
# linked in (-static), not imported.
#
#   system_dlls_only.sh OBJDUMP PROGRAM.exe...
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/import_table.sh"
objdump=$1
shift
# The system's own DLLs, lower case: the C runtime, the Win32 API sets and the API-set stubs.
system='kernel32|msvcrt|ucrtbase|user32|gdi32|comctl32|comdlg32|shell32|shlwapi|advapi32'
system="^($system|ole32|oleaut32|uxtheme|ws2_32|bcrypt|api-ms-win-.*)\\.dll\$"
status=0
for program in "$@"; do
  if ! imports=$(imported_dlls "$objdump" "$program"); then
    status=1
    continue
  fi
  while read -r dll; do
    if ! grep -Eq "$system" <<<"$dll"; then
      echo "$program imports $dll, which is not a system DLL" >&2
      status=1
    fi
  done <<<"$imports"
done
exit $status
