#!/usr/bin/env bash
# Loading the default thesaurus against the bare decode of the same file, side by side.
#
#   bench/load_bench.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 15)
#
# Times `quillarbor-cli info` with the cache off (read, decode, build the tables) against
# `xz --format=lzma --decompress --stdout` of the same file to /dev/null, alternating the
# two each round, and prints the medians and their ratio (target: at most 1.10; the decode
# is the floor). Then measures the peak memory of `quillarbor-cli info` against the budget
# file size + twice the decompressed size (text and decoder window) + the tables + 8 MB.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/bench_setup.sh"

build=$(cd "${1:-build}" && pwd)
rounds=${2:-15}
cli=$build/quillarbor-cli
data=$build/termData.lzma
bench_needs load_bench "$cli" "$data"

# The load itself: the cache is turned off, and what the program would write goes to a
# scratch folder, never to the user's.
XDG_CACHE_HOME=$(mktemp -d)
export XDG_CACHE_HOME
trap 'rm -rf "$XDG_CACHE_HOME"' EXIT
export QUILLARBOR_NO_CACHE=1

now_ns() { date +%s%N; }

ours=() xz_times=()
for ((i = 0; i < rounds; i++)); do
  t0=$(now_ns); "$cli" --data "$data" info >/dev/null; t1=$(now_ns)
  xz --format=lzma --decompress --stdout "$data" >/dev/null; t2=$(now_ns)
  ours+=($(((t1 - t0) / 1000))) xz_times+=($(((t2 - t1) / 1000)))
done
ours_med=$(printf '%s\n' "${ours[@]}" | median)
xz_med=$(printf '%s\n' "${xz_times[@]}" | median)
ratio=$(awk -v a="$ours_med" -v b="$xz_med" 'BEGIN {printf "%.3f", a / b}')
verdict=$(awk -v r="$ratio" 'BEGIN {print (r <= 1.10) ? "PASS" : "FAIL"}')

printf 'load of %s, %d rounds, medians\n' "$data" "$rounds"
printf '  %-36s %10.1f ms\n' "quillarbor-cli info" "$(awk -v u="$ours_med" 'BEGIN {print u / 1000}')"
printf '  %-36s %10.1f ms\n' "xz --format=lzma -d (the floor)" "$(awk -v u="$xz_med" 'BEGIN {print u / 1000}')"
printf '  %-36s %10s   target <= 1.10  %s\n' "ratio" "$ratio" "$verdict"

file_size=$(stat -c %s "$data")
text_size=$("$cli" --data "$data" info | awk '$1 == "bytes" {print $2}')
tables=$((103400 * 8 + 30300 * 8 * 2 + 30300 * 4 + 103400))  # the TermData tables
budget_kb=$(((file_size + 2 * text_size + tables) / 1024 + 8 * 1024))
peak_kb=$(/usr/bin/time -f %M "$cli" --data "$data" info 2>&1 >/dev/null | tail -n 1)
mem_verdict=$([ "$peak_kb" -le "$budget_kb" ] && echo PASS || echo FAIL)
printf 'peak memory of quillarbor-cli info\n'
printf '  %-36s %10d KiB\n' "peak resident set" "$peak_kb"
printf '  %-36s %10d KiB   %s\n' "budget (file + 2 x text + tables + 8 MiB)" "$budget_kb" "$mem_verdict"
[ "$verdict" = PASS ] && [ "$mem_verdict" = PASS ]
