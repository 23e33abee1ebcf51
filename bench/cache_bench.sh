#!/usr/bin/env bash
# quillarbor-cli's lookups with a warm cache against the start of a process that does nothing
# (/bin/true), side by side; the same lookups with the cache turned off; peak memory and the
# size of the cache file.
#
#   bench/cache_bench.sh [BUILD_DIR] [ROUNDS] [COLD_ROUNDS]      (defaults: build, 101, 11)
#
# The program and the data file are copied into a scratch folder first (the build may be
# rebuilt meanwhile), and the copy is left to settle for a few seconds before the first run,
# so that the cache it writes is trusted by the data file's identity alone (IDENTITY_SETTLED
# in termdb/file_identity.h) and no warm run writes it again; the script checks that the
# cache file is the same after the timed runs as before them.
#
# Warm lookups: `roots happy`, `synonyms happy`, `reverse 'felicit?'` and `reverse '*e*'`,
# `/bin/true`, and WordNet's `wn happy -synsa` when wn is installed, each once a round in
# turn (each round starting one further along, so that no program always follows the same
# one), after 3 untimed rounds; ROUNDS rounds. Prints the median, p10 and p90 of each and
# the ratio of its median to /bin/true's. Targets: the first three at most 1.8 times
# /bin/true; `reverse '*e*'`, which lists most of the roots, and wn are shown without one.
#
# Cache off: command by command, one run with QUILLARBOR_NO_CACHE=1 (which decodes the data
# file) and one warm run right after it, alternating, COLD_ROUNDS rounds; shown without a
# target. On this kind of machine any process started right after another one's busy run
# takes 1.3 to 1.5 times as long (a /bin/true as well), which the "after cold" column and the
# /bin/true line show.
#
# Memory: the peak resident set of `info` with a warm cache, with the cache off, and with a
# cache that this very run writes (the first start after a change of the data file). Then the
# size of the cache file, target: at most 25 MB (25,000,000 bytes).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/bench_setup.sh"

build=$(cd "${1:-build}" && pwd)
rounds=${2:-101}
cold_rounds=${3:-11}
bench_needs cache_bench "$build/quillarbor-cli" "$build/termData.lzma"
bench_scratch_cache
snapshot=$XDG_CACHE_HOME/snapshot
mkdir "$snapshot"
cp "$build/quillarbor-cli" "$build/termData.lzma" "$snapshot/"
cli=$snapshot/quillarbor-cli
data=$snapshot/termData.lzma
bench_settle "$data"

# Times are bash's own EPOCHREALTIME in microseconds: a `date` per reading would add a
# process start to each.
"$cli" --data "$data" info >/dev/null  # writes the cache
"$cli" --data "$data" info >/dev/null  # and reads it
cache_file=$(ls "$XDG_CACHE_HOME"/quillarbor/*.cache)
cache_stamp() { stat -c '%i %.9Y %s' "$cache_file" 2>/dev/null || echo gone; }
stamp_before=$(cache_stamp)

targeted=("roots happy" "synonyms happy" "reverse felicit?")
commands=("${targeted[@]}" "reverse *e*")
programs=("${commands[@]}" /bin/true)
if command -v wn >/dev/null; then
  programs+=("wn happy -synsa")
fi
failed=0
ms() { awk -v u="$1" 'BEGIN {printf "%.2f", u / 1000}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

declare -A warm
set -f
count=${#programs[@]}
for ((i = -3; i < rounds; i++)); do
  for ((j = 0; j < count; j++)); do
    program=${programs[(j + (i < 0 ? 0 : i)) % count]}
    read -r -a args <<<"$program"
    case $program in
      /bin/true) t0=${EPOCHREALTIME/./}; /bin/true; t1=${EPOCHREALTIME/./} ;;
      # wn's exit status is the number of results it found, not a failure.
      wn\ *) t0=${EPOCHREALTIME/./}; "${args[@]}" >/dev/null || true; t1=${EPOCHREALTIME/./} ;;
      *) t0=${EPOCHREALTIME/./}; "$cli" --data "$data" "${args[@]}" >/dev/null; t1=${EPOCHREALTIME/./} ;;
    esac
    ((i < 0)) || warm[$program]+="$((t1 - t0)) "
  done
done
stamp_after=$(cache_stamp)
set +f

stats() {  # the median, p10 and p90 of the program's warm times, in microseconds
  local values
  set -f
  values=$(printf '%s\n' ${warm[$1]})
  set +f
  echo "$(median <<<"$values") $(percentile 10 <<<"$values") $(percentile 90 <<<"$values")"
}
read -r floor _ _ < <(stats /bin/true)
printf 'quillarbor-cli on %s (copied), warm cache, %d rounds in turn, after 3 untimed\n' \
  "$build/termData.lzma" "$rounds"
printf '  %-18s %9s %9s %9s %9s   %s\n' command median p10 p90 "/ true" "target: <= 1.80 x /bin/true"
for program in "${programs[@]}"; do
  read -r m p10 p90 < <(stats "$program")
  r=$(ratio "$m" "$floor")
  note=
  case $program in
    /bin/true) note="(the start of any process here)" ;;
    wn\ *) note="(WordNet, for comparison; no target)" ;;
    "reverse *e*") note="(most of the roots; no target)" ;;
    *)
      if awk -v r="$r" 'BEGIN {exit !(r <= 1.80)}'; then note=PASS; else note=FAIL; failed=1; fi ;;
  esac
  printf '  %-18s %6s ms %6s ms %6s ms %9s   %s\n' "$program" "$(ms "$m")" "$(ms "$p10")" \
    "$(ms "$p90")" "$r" "$note"
done
command -v wn >/dev/null || printf '  %-18s not installed (WordNet), skipped\n' "wn happy -synsa"
if [ "$stamp_before" = "$stamp_after" ]; then
  echo "  the cache file was the same after the timed runs as before them"
else
  echo "  FAIL: the cache file changed during the timed runs ($stamp_before -> $stamp_after)"
  failed=1
fi

printf 'the cache turned off (decodes), %d rounds, each followed by a warm run; no target\n' \
  "$cold_rounds"
printf '  %-18s %11s %11s %11s %11s %9s\n' command "cache off" p10 p90 "warm after" "warm/off"
for command in "${commands[@]}"; do
  set -f
  read -r -a args <<<"$command"
  after=() cold=()
  for ((i = 0; i < cold_rounds; i++)); do
    t0=${EPOCHREALTIME/./}; QUILLARBOR_NO_CACHE=1 "$cli" --data "$data" "${args[@]}" >/dev/null
    t1=${EPOCHREALTIME/./}; "$cli" --data "$data" "${args[@]}" >/dev/null; t2=${EPOCHREALTIME/./}
    cold+=($((t1 - t0))) after+=($((t2 - t1)))
  done
  set +f
  c=$(printf '%s\n' "${cold[@]}" | median)
  a=$(printf '%s\n' "${after[@]}" | median)
  printf '  %-18s %8s ms %8s ms %8s ms %8s ms %9s\n' "$command" "$(ms "$c")" \
    "$(ms "$(printf '%s\n' "${cold[@]}" | percentile 10)")" \
    "$(ms "$(printf '%s\n' "${cold[@]}" | percentile 90)")" "$(ms "$a")" \
    "$(awk -v a="$a" -v c="$c" 'BEGIN {printf "%.4f", a / c}')"
done
after=()
for ((i = 0; i < cold_rounds; i++)); do
  QUILLARBOR_NO_CACHE=1 "$cli" --data "$data" info >/dev/null
  t0=${EPOCHREALTIME/./}; /bin/true; t1=${EPOCHREALTIME/./}
  after+=($((t1 - t0)))
done
printf '  %-18s %8s ms back to back, %s ms right after a cache-off run\n' /bin/true \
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
cache_size=$(stat -c %s "$cache_file")
if ((cache_size <= 25000000)); then verdict=PASS; else verdict=FAIL; failed=1; fi
printf 'cache file %s\n  %d bytes (%.1f MB; text %d bytes, data file %d bytes)' \
  "$(basename "$cache_file")" "$cache_size" "$(awk -v s="$cache_size" 'BEGIN {print s / 1e6}')" \
  "$text_size" "$(stat -c %s "$data")"
printf '   target <= 25,000,000 bytes  %s\n' "$verdict"
exit "$failed"
