#!/usr/bin/env bash
# quillarbor-cli.exe keeps its cache in a profile whose path the ANSI code page cannot hold
# (a user named Юзер on a Windows-1252 system): the first run writes
# LOCALAPPDATA\Quillarbor\termdata-HASH.cache, the second reads that same file instead of
# writing another, and both print the same.
#
#   cache_in_cyrillic_profile.sh EMULATOR... PROGRAM.exe
set -euo pipefail
program=$(realpath "${*: -1}")
emulator=("${@:1:$#-1}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A UTF-8 locale keeps the Unix names UTF-8 and gives the Windows side code page 1252, which
# has no Cyrillic: a profile path read through the ANSI API would come out as "????".
export LC_ALL=C.UTF-8
# cmd takes the command line below word by word: the folder must need no quoting.
if [[ $work =~ [^A-Za-z0-9_./-] ]]; then
  echo "the scratch folder $work needs quoting; set TMPDIR to a plain path" >&2
  exit 1
fi
cd "$work"
cp "$program" quillarbor-cli.exe

printf 'happy,glad,cheerful\nsad,unhappy\n' >words.txt
"${emulator[@]}" quillarbor-cli.exe build words.txt termData.lzma

# The profile exists, as a real one does; the program makes only its own folder in it.
mkdir -p "Юзер/AppData/Local"
local_app_data="Z:${work//\//\\}\\Юзер\\AppData\\Local"
cache_folder="$work/Юзер/AppData/Local/Quillarbor"

# Wine sets LOCALAPPDATA from the prefix's registry in every program it starts from Unix,
# whatever the Unix environment says; a program started by cmd inherits cmd's environment.
info() {
  "${emulator[@]}" cmd /c set "LOCALAPPDATA=$local_app_data&&" quillarbor-cli.exe \
    --data termData.lzma info
}

status=0
fail() {
  echo "$*" >&2
  status=1
}

first=$(info) || fail "the first run ended with status $?"
caches=()
[ -d "$cache_folder" ] && mapfile -t caches < <(ls -A "$cache_folder")
if [ "${#caches[@]}" -ne 1 ] || ! [[ ${caches[0]} =~ ^termdata-[0-9a-f]{16}\.cache$ ]]; then
  fail "after the first run $cache_folder holds: ${caches[*]:-nothing}"
  exit 1
fi
cache="$cache_folder/${caches[0]}"
written=$(stat -c %i "$cache")

second=$(info) || fail "the second run ended with status $?"
after=()
mapfile -t after < <(ls -A "$cache_folder")
[ "${after[*]}" = "${caches[0]}" ] || fail "after the second run $cache_folder holds: ${after[*]}"
# A run that could not read the cache would have decoded and renamed a new one into place.
[ "$(stat -c %i "$cache" 2>/dev/null)" = "$written" ] ||
  fail "the second run wrote the cache again instead of reading it"
[[ $first == *"terms 5"* ]] || fail "the first run printed: $first"
[ "$first" = "$second" ] || fail "the runs printed differently: '$first', then '$second'"
exit $status
