#!/usr/bin/env bash
# Compiles, syntax only, every dialog source (ui/*.cpp), every resource source (res/*.cpp)
# and every header of the dialog layer's face (ui/toolkit/*.h) for Windows with mingw-w64,
# with <windows.h> in scope ahead of them, so that a Win32 backend can sit beside them.
# Exits 77 (skipped) when no mingw-w64 compiler is installed.
#
#   tests/win32/syntax_check.sh SOURCE_DIR [COMPILER]
set -uo pipefail
root=${1:?usage: syntax_check.sh SOURCE_DIR [COMPILER]}
cxx=${2:-}
if [ -z "$cxx" ]; then
  cxx=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++ || true)
fi
if [ -z "$cxx" ] || ! command -v "$cxx" >/dev/null; then
  echo "syntax_check: no mingw-w64 compiler (Debian: g++-mingw-w64-x86-64-posix); skipped"
  exit 77
fi

flags=(-std=c++20 -fsyntax-only -Wall -Wextra -DWIN32_LEAN_AND_MEAN -DNOMINMAX
       -include windows.h -DQUILLARBOR_VERSION_SHORT='"0.0.0"'
       -I"$root/ui" -I"$root/ui/toolkit" -I"$root/res" -I"$root/termdb")
failed=0
check() {  # NAME, then the translation unit on standard input
  local name=$1 out
  if ! out=$("$cxx" "${flags[@]}" -x c++ - -o /dev/null 2>&1); then
    echo "FAILED: $name"
    printf '%s\n' "$out" | head -n 20
    failed=$((failed + 1))
  fi
}
count=0
for file in "$root"/ui/*.cpp "$root"/res/*.cpp; do
  check "${file#"$root"/}" <"$file"
  count=$((count + 1))
done
for file in "$root"/ui/toolkit/*.h; do
  check "${file#"$root"/}" <<<"#include \"$(basename "$file")\""
  count=$((count + 1))
done
if ((failed)); then
  echo "syntax_check: $failed of $count files fail to compile for Windows"
  exit 1
fi
echo "syntax_check: all $count files compile for Windows ($cxx)"
