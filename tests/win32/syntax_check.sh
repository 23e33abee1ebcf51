#!/usr/bin/env bash
# Compiles, syntax only, every dialog source (ui/*.cpp), every resource source (res/*.cpp)
# and every header of the dialog layer's face (ui/toolkit/*.h) for Windows with mingw-w64,
# with <windows.h> in scope ahead of them, so that a Win32 backend can sit beside them.
# Exits 77 (skipped) when no mingw-w64 compiler is installed.
#
#   tests/win32/syntax_check.sh SOURCE_DIR [COMPILER]
set -uo pipefail
root=$(cd "${1:?usage: syntax_check.sh SOURCE_DIR [COMPILER]}" && pwd)
cxx=${2:-}
if [ -z "$cxx" ]; then
  cxx=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++ || true)
fi
if [ -z "$cxx" ] || ! command -v "$cxx" >/dev/null; then
  echo "syntax_check: no mingw-w64 compiler (Debian: g++-mingw-w64-x86-64-posix); skipped"
  exit 77
fi

# One file: a source as it is, a header as the one line that includes it.
check_one() {
  local root=$1 cxx=$2 file=$3 out
  local flags=(-std=c++20 -fsyntax-only -Wall -Wextra -DWIN32_LEAN_AND_MEAN -DNOMINMAX
               -include windows.h -DQUILLARBOR_VERSION_SHORT='"0.0.0"' -DQUILLARBOR_VERSION='"0.0.0"'
               -I"$root/ui" -I"$root/ui/toolkit" -I"$root/res" -I"$root/termdb" -I"$root/cp1252")
  if [[ $file == *.h ]]; then
    out=$("$cxx" "${flags[@]}" -x c++ - <<<"#include \"$(basename "$file")\"" 2>&1)
  else
    out=$("$cxx" "${flags[@]}" -x c++ - <"$file" 2>&1)
  fi
  local status=$?
  if ((status != 0)); then
    printf 'FAILED: %s\n%s\n' "${file#"$root"/}" "$(printf '%s\n' "$out" | head -n 20)"
  fi
  return $status
}
export -f check_one

files=("$root"/ui/*.cpp "$root"/res/*.cpp "$root"/ui/toolkit/*.h)
if ! printf '%s\0' "${files[@]}" |
    xargs -0 -P "$(nproc)" -I{} bash -c 'check_one "$0" "$1" "$2"' "$root" "$cxx" {}; then
  echo "syntax_check: some of the ${#files[@]} files fail to compile for Windows"
  exit 1
fi
echo "syntax_check: all ${#files[@]} files compile for Windows ($cxx)"
