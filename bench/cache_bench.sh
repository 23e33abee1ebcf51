#!/usr/bin/env bash
# quillarbor-cli's lookups with a warm cache against the same lookups with the cache turned
# off (QUILLARBOR_NO_CACHE=1, which decodes the data file), side by side, and peak memory.
#
#   bench/cache_bench.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 11)
#
# For `roots happy`, `synonyms happy`, `reverse 'felicit?'` and `reverse '*e*'`, times the
# warm runs back to back, as a user's lookups one after another run (and as the other
# programs' figures are taken), the four commands and `/bin/true` in turn each round, so that
# a slow spell of the machine falls on all of them alike; then, command by command, one cold
# run and one warm run each round, alternating,
# and prints the medians, their ratio (target: at most 0.03) and the warm wall time (target:
# at most 5 ms). The warm run right after a cold one is shown too: on this kind of machine
# any process started after another one's busy run, or after an idle gap, takes 1.3 to 1.5
# times as long (a `/bin/true` as well), and the same floor is shown both ways. Then the peak
# resident set of `info` with a warm cache, with the cache off, and with a cache that is
# written by that very run (the first start after a change of the data file), and the size
# of the cache file. The cache lives in a scratch folder, never in the user's.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/bench_setup.sh"

build=$(cd "${1:-build}" && pwd)
rounds=${2:-11}
cli=$build/quillarbor-cli
data=$build/termData.lzma
bench_needs cache_bench "$cli" "$data"
bench_scratch_cache

# Times are bash's own EPOCHREALTIME in microseconds: a `date` per reading would add a
# process start to each.
"$cli" --data "$data" info >/dev/null  # writes the cache
commands=("roots happy" "synonyms happy" "reverse felicit?" "reverse *e*")
failed=0
printf 'quillarbor-cli on %s, %d rounds, medians\n' "$data" "$rounds"
ms() { awk -v u="$1" 'BEGIN {printf "%.2f", u / 1000}'; }
printf '  %-18s %9s %11s %10s %8s   targets: ratio <= 0.03, warm <= 5 ms\n' \
  command warm "after cold" "cache off" ratio
# The warm runs: every command once a round, in turn, after one untimed run of each.
declare -A warm
set -f
for ((i = -1; i < rounds; i++)); do
  for command in "${commands[@]}" /bin/true; do
    read -r -a args <<<"$command"
    if [ "$command" = /bin/true ]; then
      t0=${EPOCHREALTIME/./}; /bin/true; t1=${EPOCHREALTIME/./}
    else
      t0=${EPOCHREALTIME/./}; "$cli" --data "$data" "${args[@]}" >/dev/null; t1=${EPOCHREALTIME/./}
    fi
    ((i < 0)) || warm[$command]+="$((t1 - t0)) "
  done
done
set +f
for command in "${commands[@]}"; do
  read -r -a args <<<"$command"
  set -f
  w=$(printf '%s\n' ${warm[$command]} | median)
  after=() cold=()
  for ((i = 0; i < rounds; i++)); do
    t0=${EPOCHREALTIME/./}; QUILLARBOR_NO_CACHE=1 "$cli" --data "$data" "${args[@]}" >/dev/null
    t1=${EPOCHREALTIME/./}; "$cli" --data "$data" "${args[@]}" >/dev/null; t2=${EPOCHREALTIME/./}
    cold+=($((t1 - t0))) after+=($((t2 - t1)))
  done
  set +f
  a=$(printf '%s\n' "${after[@]}" | median)
  c=$(printf '%s\n' "${cold[@]}" | median)
  ratio=$(awk -v a="$w" -v b="$c" 'BEGIN {printf "%.4f", a / b}')
  verdict=$(awk -v r="$ratio" -v w="$w" 'BEGIN {print (r <= 0.03 && w <= 5000) ? "PASS" : "FAIL"}')
  [ "$verdict" = PASS ] || failed=1
  printf '  %-18s %6s ms %8s ms %7.1f ms %8s   %s\n' "$command" "$(ms "$w")" "$(ms "$a")" \
    "$(awk -v u="$c" 'BEGIN {print u / 1000}')" "$ratio" "$verdict"
done
# The floor under every start on this machine: a process that does nothing, both ways.
floor=$(printf '%s\n' ${warm[/bin/true]} | median)
after=()
for ((i = 0; i < rounds; i++)); do
  QUILLARBOR_NO_CACHE=1 "$cli" --data "$data" info >/dev/null
  t0=${EPOCHREALTIME/./}; /bin/true; t1=${EPOCHREALTIME/./}
  after+=($((t1 - t0)))
done
printf '  %-18s %6s ms %8s ms   (the start of any process here)\n' "/bin/true" \
  "$(ms "$floor")" "$(ms "$(printf '%s\n' "${after[@]}" | median)")"

peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
warm_kb=$(peak "$cli" --data "$data" info)
off_kb=$(QUILLARBOR_NO_CACHE=1 peak "$cli" --data "$data" info)
rm -rf "${XDG_CACHE_HOME:?}"/quillarbor
write_kb=$(peak "$cli" --data "$data" info)
cache_file=$(ls "$XDG_CACHE_HOME"/quillarbor/*.cache)
text_size=$("$cli" --data "$data" info | awk '$1 == "bytes" {print $2}')
printf 'peak memory of quillarbor-cli info\n'
printf '  %-44s %8d KiB\n' "warm cache (maps it)" "$warm_kb"
printf '  %-44s %8d KiB\n' "cache off (decodes)" "$off_kb"
printf '  %-44s %8d KiB\n' "cold cache (decodes, then writes the cache)" "$write_kb"
printf 'cache file %s\n  %d bytes (text %d bytes, data file %d bytes)\n' "$(basename "$cache_file")" \
  "$(stat -c %s "$cache_file")" "$text_size" "$(stat -c %s "$data")"
exit "$failed"
