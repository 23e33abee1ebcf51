#!/usr/bin/env bash
# Converting Debian's MyThes thesauri with `quillarbor-cli build --mythes` and loading the
# results: for German, English and French, each when installed, the roots and terms of the
# term data file, what the conversion left out, the wall time and peak memory (from
# /usr/bin/time -v) of the conversion, of a load that decodes the file (`info` with the cache
# off) and of a load from a warm cache, and the size of the cache file. The Moby thesaurus of
# the build, when there, is loaded the same way for comparison.
#
# Then the .dat files opened as they are (`--data FILE.dat info`), ROUNDS rounds each: the
# first open (its cache folder emptied before each run, so that it parses, builds the tables
# and writes the cache) against a target of 1.5 s, and a later open from the warm cache beside
# Moby's warm open, taken in turn, with the ratio of their medians (target 0.8 to 1.2).
#
#   bench/mythes_bench.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 11)
#
# Exits 2 when none of the thesauri is installed: sudo apt install mythes-de mythes-en-us
# mythes-fr. Writes only to a scratch folder (the converted files and the caches, each data
# file's cache in a folder of its own). Before its cache is written a data file is left to
# settle for a few seconds (IDENTITY_SETTLED in termdb/file_identity.h), and it is opened
# twice untimed, so that the timed warm load reads a settled cache and writes none.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/bench_setup.sh"

build=$(cd "${1:-build}" && pwd)
rounds=${2:-11}
cli=$build/quillarbor-cli
[ -x "$cli" ] || { echo "mythes_bench: build first (needs $cli)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "mythes_bench: needs /usr/bin/time (apt install time)" >&2; exit 2; }

declare -A files=(
  [German]=/usr/share/mythes/th_de_DE_v2.dat
  [English]=/usr/share/mythes/th_en_US_v2.dat
  [French]=/usr/share/mythes/th_fr_FR_v2.dat
)
if [ ! -f "${files[German]}" ] && [ ! -f "${files[English]}" ] && [ ! -f "${files[French]}" ]; then
  echo "mythes_bench: no MyThes thesaurus in /usr/share/mythes:" \
    "sudo apt install mythes-de mythes-en-us mythes-fr" >&2
  exit 2
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CACHE_HOME=$scratch/cache
unset QUILLARBOR_NO_CACHE
# The program as it is now: the build may be rebuilt meanwhile.
cp "$cli" "$scratch/quillarbor-cli"
cli=$scratch/quillarbor-cli

# Runs a command under /usr/bin/time -v; sets seconds, peak_mib and err (its other stderr).
measure() {
  local report=$scratch/time.txt
  /usr/bin/time -v -o "$report" "$@" >"$scratch/out.txt" 2>"$scratch/err.txt" || true
  seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0;
                        for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.2f", s}' "$report")
  peak_mib=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$report")
  err=$(cat "$scratch/err.txt")
}

# "left out 33 terms that Windows-1252 cannot hold, ..." as "1252:33 dot:1647 ant:0 entries:892".
left_out() {
  awk -v text="$1" 'BEGIN {
    split("1252 dot ant entries", key, " ")
    pattern[1] = "that Windows-1252"; pattern[2] = "holding"
    pattern[3] = "antonym"; pattern[4] = "whose word"
    n = split(text, part, ", ")
    for (k = 1; k <= 4; k++) {
      value = 0
      for (i = 1; i <= n; i++) if (index(part[i], pattern[k])) { sub(/.*left out /, "", part[i]); value = part[i] + 0 }
      printf "%s%s:%d", (k > 1 ? " " : ""), key[k], value
    }
  }'
}

# Opens the data file $1 twice with a cache folder of its own (the first writes the cache,
# the second reads it), then times a third; sets seconds, peak_mib and cache_bytes.
cached_load() {
  export XDG_CACHE_HOME=$scratch/cache-$2
  bench_settle "$1"
  "$cli" --data "$1" info >/dev/null
  "$cli" --data "$1" info >/dev/null
  measure "$cli" --data "$1" info
  cache_bytes=$(stat -c %s "$XDG_CACHE_HOME"/quillarbor/*.cache)
  export XDG_CACHE_HOME=$scratch/cache
}

declare -A packages=([German]=mythes-de [English]=mythes-en-us [French]=mythes-fr)
printf '%-8s %8s %8s  %-38s %18s %18s %19s %11s\n' thesaurus roots terms "left out" \
  "convert s / MiB" "load s / MiB" "cached load s / MiB" "cache bytes"
for language in German English French; do
  source=${files[$language]}
  if [ ! -f "$source" ]; then
    printf '%-8s (not installed: sudo apt install %s)\n' "$language" "${packages[$language]}"
    continue
  fi
  out=$scratch/$language.lzma
  measure "$cli" build --mythes "$source" "$out"
  [ -f "$out" ] || { echo "mythes_bench: converting $source failed: $err" >&2; exit 1; }
  convert="$seconds / $peak_mib"
  omitted=$(left_out "$err")
  QUILLARBOR_NO_CACHE=1 measure "$cli" --data "$out" info
  load="$seconds / $peak_mib"
  roots=$(awk '$1 == "records" {print $2}' "$scratch/out.txt")
  terms=$(awk '$1 == "terms" {print $2}' "$scratch/out.txt")
  cached_load "$out" "$language"
  printf '%-8s %8s %8s  %-38s %18s %18s %19s %11s\n' "$language" "$roots" "$terms" "$omitted" \
    "$convert" "$load" "$seconds / $peak_mib" "$cache_bytes"
done

if [ -f "$build/termData.lzma" ]; then
  # A copy: the build may be rebuilt meanwhile.
  moby=$scratch/moby.lzma
  cp "$build/termData.lzma" "$moby"
  QUILLARBOR_NO_CACHE=1 measure "$cli" --data "$moby" info
  load="$seconds / $peak_mib"
  roots=$(awk '$1 == "records" {print $2}' "$scratch/out.txt")
  terms=$(awk '$1 == "terms" {print $2}' "$scratch/out.txt")
  cached_load "$moby" Moby
  printf '%-8s %8s %8s  %-38s %18s %18s %19s %11s\n' Moby "$roots" "$terms" "(the build's own data)" "-" \
    "$load" "$seconds / $peak_mib" "$cache_bytes"
fi
echo "left out: 1252 = terms Windows-1252 cannot hold, dot = terms holding '.' or NUL,"
echo "ant = antonyms, entries = entries whose word was left out (with their meanings)"

# The microseconds of one run of `--data $1 info` with the cache folder $2.
open_once() {
  local t0 t1
  t0=${EPOCHREALTIME/./}
  XDG_CACHE_HOME=$2 "$cli" --data "$1" info >/dev/null
  t1=${EPOCHREALTIME/./}
  echo $((t1 - t0))
}

# Warms the cache folder $2 for the data file $1: the first open writes the cache, the
# second finds it settled.
warm_up() {
  XDG_CACHE_HOME=$2 "$cli" --data "$1" info >/dev/null
  XDG_CACHE_HOME=$2 "$cli" --data "$1" info >/dev/null
}

echo
echo "--data FILE.dat as it is: medians of $rounds rounds in turn"
printf '%-8s %14s %12s %12s %15s %14s %11s\n' thesaurus "first open s" "first / 1.5" \
  "warm ms" "Moby warm ms" "warm / Moby" "same info"
if [ -n "${moby:-}" ]; then
  warm_up "$moby" "$scratch/warm-moby"
fi
for language in German English French; do
  source=${files[$language]}
  [ -f "$source" ] || continue
  bench_settle "$source"
  warm_up "$source" "$scratch/warm-$language"
  # The .dat's answer is its built file's.
  same=no
  if cmp -s <(XDG_CACHE_HOME=$scratch/warm-$language "$cli" --data "$source" info) \
    <(QUILLARBOR_NO_CACHE=1 "$cli" --data "$scratch/$language.lzma" info); then
    same=yes
  fi
  : >"$scratch/first.txt"
  : >"$scratch/warm.txt"
  : >"$scratch/moby.txt"
  for ((round = 0; round < rounds; round++)); do
    rm -rf "$scratch/first-$language"
    open_once "$source" "$scratch/first-$language" >>"$scratch/first.txt"
  done
  # The warm opens in rounds of their own, each round's order the other way round from the
  # last's: an open right after a first open, which has just parsed the file and written
  # 16 MB of cache, takes half a millisecond longer whichever file it opens.
  for ((round = 0; round < rounds; round++)); do
    if ((round % 2 == 0)) || [ -z "${moby:-}" ]; then
      open_once "$source" "$scratch/warm-$language" >>"$scratch/warm.txt"
    fi
    if [ -n "${moby:-}" ]; then
      open_once "$moby" "$scratch/warm-moby" >>"$scratch/moby.txt"
      if ((round % 2 == 1)); then
        open_once "$source" "$scratch/warm-$language" >>"$scratch/warm.txt"
      fi
    fi
  done
  first=$(median <"$scratch/first.txt")
  warm=$(median <"$scratch/warm.txt")
  moby_warm=-
  ratio=-
  if [ -n "${moby:-}" ]; then
    moby_warm=$(median <"$scratch/moby.txt")
    ratio=$(awk -v a="$warm" -v b="$moby_warm" 'BEGIN {printf "%.2f", a / b}')
    moby_warm=$(awk -v t="$moby_warm" 'BEGIN {printf "%.2f", t / 1000}')
  fi
  printf '%-8s %14s %12s %12s %15s %14s %11s\n' "$language" \
    "$(awk -v t="$first" 'BEGIN {printf "%.3f", t / 1e6}')" \
    "$(awk -v t="$first" 'BEGIN {printf "%.2f", t / 1.5e6}')" \
    "$(awk -v t="$warm" 'BEGIN {printf "%.2f", t / 1000}')" "$moby_warm" "$ratio" "$same"
done
