#!/usr/bin/env bash
# quillarbor-cli build against its input's size, side by side: generated sources of 250,000 and
# 500,000 two-term records, and MyThes entries of 500,000 and 1,000,000 synonyms (target:
# twice the input takes at most 2.3 times as long, i.e. linear); then Moby's thesaurus built
# as the programs get it: time, peak memory, and the file's size against the same text
# compressed with the former settings, liblzma's extreme preset 9 with the same dictionary
# (xz --format=lzma; target: at most 1.03 times its size).
#
#   bench/build_bench.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 3)
#
# The two builds of a pair run one after the other in each round, so that a busy moment
# slows both; the figures are medians of ROUNDS. Sources live in a scratch folder.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/bench/bench_setup.sh"
build=$(cd "${1:-build}" && pwd)
rounds=${2:-3}
cli=$build/quillarbor-cli
bench_needs build_bench "$cli"
command -v xz >/dev/null || { echo "build_bench: needs xz (xz-utils)" >&2; exit 2; }
bench_scratch_cache
work=$XDG_CACHE_HOME

python3 - "$work" <<'PY'
import os, sys
work = sys.argv[1]
for count in (250_000, 500_000):
    with open(os.path.join(work, f"records{count}.txt"), "w") as out:
        for i in range(count):
            out.write(f"root{i:07d},term{i:07d}\n")
for count in (500_000, 1_000_000):
    with open(os.path.join(work, f"synonyms{count}.dat"), "w") as out:
        out.write("UTF-8\nentry|1\n(noun)")
        out.write("".join(f"|syn{i:08d}" for i in range(count)))
        out.write("\n")
PY

# The wall time of one build, in milliseconds; its messages (the MyThes entry's warning) dropped.
build_ms() {
  local t0 t1
  t0=${EPOCHREALTIME/./}
  "$cli" build "$@" "$work/out.lzma" >/dev/null 2>&1
  t1=${EPOCHREALTIME/./}
  echo $(((t1 - t0) / 1000))
}

# Runs in a command substitution, so a miss is noted in a file rather than a variable.
verdict() { if awk "BEGIN {exit !($1)}"; then echo PASS; else touch "$work/missed"; echo FAIL; fi; }

# pair NAME ARGS_SMALL ARGS_LARGE: the medians side by side and their ratio.
pair() {
  local name=$1 small=$2 large=$3 i a=() b=()
  for ((i = 0; i < rounds; i++)); do
    # shellcheck disable=SC2086  # the arguments are ours, split on purpose
    a+=("$(build_ms $small)")
    # shellcheck disable=SC2086
    b+=("$(build_ms $large)")
  done
  local ma mb r
  ma=$(printf '%s\n' "${a[@]}" | median)
  mb=$(printf '%s\n' "${b[@]}" | median)
  r=$(awk -v a="$ma" -v b="$mb" 'BEGIN {printf "%.2f", b / a}')
  printf '  %-30s %9d ms %9d ms %7s   target <= 2.30  %s\n' "$name" "$ma" "$mb" "$r" \
    "$(verdict "$r <= 2.30")"
}

printf 'quillarbor-cli build, medians of %d\n' "$rounds"
printf '  %-30s %12s %12s %7s\n' "" "1x" "2x" ratio
pair "records 250,000 -> 500,000" "$work/records250000.txt" "$work/records500000.txt"
pair "synonyms 500,000 -> 1,000,000" "--mythes $work/synonyms500000.dat" \
  "--mythes $work/synonyms1000000.dat"

moby=$("$root/scripts/fetch_thesaurus.sh")
stats=$( { /usr/bin/time -f '%e %M' "$cli" build "$moby" "$work/moby.lzma" >/dev/null; } 2>&1 | tail -n 1)
read -r seconds peak <<<"$stats"
size=$(stat -c %s "$work/moby.lzma")
# The former settings on the same text, with the dictionary sized as the writer sizes it.
xz --format=lzma -dc "$work/moby.lzma" >"$work/moby.text"
text=$(stat -c %s "$work/moby.text")
dict=4096
while ((dict < text && dict < 64 * 1024 * 1024)); do dict=$((dict * 2)); done
t0=${EPOCHREALTIME/./}
xz --format=lzma --threads=1 --lzma1=preset=9e,dict=$dict -c "$work/moby.text" >"$work/former.lzma"
t1=${EPOCHREALTIME/./}
former=$(stat -c %s "$work/former.lzma")
r=$(awk -v a="$size" -v b="$former" 'BEGIN {printf "%.4f", a / b}')
printf "Moby's termData.lzma (%.1f MB of text)\n" "$(awk -v b="$text" 'BEGIN {print b / 1e6}')"
printf '  %-30s %12s %12s %7s\n' "" "build" "former (xz)" ratio
printf '  %-30s %12d %12d %7s   target <= 1.03  %s\n' "size in bytes" "$size" "$former" "$r" \
  "$(verdict "$r <= 1.03")"
printf '  %-30s %10.2f s %10.2f s\n' "time (build / compressing alone)" "$seconds" \
  "$(awk -v u=$((t1 - t0)) 'BEGIN {print u / 1e6}')"
printf '  %-30s %8d KiB\n' "peak memory of the build" "$peak"
[ ! -e "$work/missed" ]
