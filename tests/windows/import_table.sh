# shellcheck shell=bash
# Sourced by the Windows program checks:
#
#   imported_dlls OBJDUMP PROGRAM.exe   the DLLs that PROGRAM imports (the ones Windows loads
#                                       before main), lower case, one a line; fails, with a
#                                       message, when no import table can be read
imported_dlls() {
  local imports
  imports=$("$1" -p "$2" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]')
  if [ -z "$imports" ]; then
    echo "$2: no import table read" >&2
    return 1
  fi
  echo "$imports"
}
