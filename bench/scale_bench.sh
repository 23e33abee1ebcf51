#!/usr/bin/env bash
# A thesaurus 16 times Moby's size against Moby itself, side by side: the same records 16
# times over, every term of copy c suffixed with "~" and a letter, so every term is distinct.
#
#   bench/scale_bench.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 5)
#
# Builds the large data file once with quillarbor-cli build (kept as BUILD_DIR/scale16.lzma
# and rebuilt when the thesaurus text is newer), then for both files: the load with the cache
# turned off (quillarbor-cli info) and its peak memory, each per megabyte of decoded text
# (target: at 16x no more than 1.10 times the 1x figure), and searches with a warm cache
# (target: at most 16 x 1.25 times the 1x time, i.e. linear in the data or better). A search
# on Moby takes a few milliseconds, most of them the process's start, and a run right after
# one on the large file is slowed by it: each search is timed after an untimed run of its
# own, three times as often as the loads. The cache lives in a scratch folder.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/bench/bench_setup.sh"
build=$(cd "${1:-build}" && pwd)
rounds=${2:-5}
cli=$build/quillarbor-cli
small=$build/termData.lzma
big=$build/scale16.lzma
bench_needs scale_bench "$cli" "$small"
bench_scratch_cache

source_text=$("$root/scripts/fetch_thesaurus.sh")
if [ ! -f "$big" ] || [ "$source_text" -nt "$big" ]; then
  echo "scale_bench: building $big (16 copies of the thesaurus; this takes a while)" >&2
  python3 - "$source_text" "$XDG_CACHE_HOME/scale16.txt" <<'PY'
import sys
lines = open(sys.argv[1], "rb").read().splitlines()
with open(sys.argv[2], "wb") as out:
    for copy in range(16):
        suffix = b"~" + bytes([ord("a") + copy])
        for line in lines:
            if line.strip():
                out.write(b",".join(t.strip() + suffix for t in line.split(b",") if t.strip()))
                out.write(b"\n")
PY
  "$cli" build "$XDG_CACHE_HOME/scale16.txt" "$big" >/dev/null
  rm -f "$XDG_CACHE_HOME/scale16.txt"
fi

declare -A load peak text
for name in small big; do
  file=${!name}
  text[$name]=$("$cli" --data "$file" info | awk '$1 == "bytes" {print $2}')
  load[$name]=$(QUILLARBOR_NO_CACHE=1 bench_times "$rounds" "$cli" --data "$file" info | median)
  peak[$name]=$(QUILLARBOR_NO_CACHE=1 /usr/bin/time -f %M "$cli" --data "$file" info 2>&1 >/dev/null | tail -n 1)
  "$cli" --data "$file" info >/dev/null  # the cache for the searches
done

# Runs in a command substitution, so a miss is noted in a file rather than a variable.
verdict() { if awk "BEGIN {exit !($1)}"; then echo PASS; else touch "$XDG_CACHE_HOME/missed"; echo FAIL; fi; }
mb() { awk -v b="$1" 'BEGIN {print b / 1e6}'; }
printf 'Moby (1x, %.1f MB of text) against 16x (%.1f MB), medians of %d\n' "$(mb "${text[small]}")" \
  "$(mb "${text[big]}")" "$rounds"
printf '  %-34s %12s %12s %8s\n' "" 1x 16x ratio
per() { awk -v v="$1" -v b="$2" 'BEGIN {printf "%.3f", v / (b / 1e6)}'; }
l1=$(per "$((load[small] / 1000))" "${text[small]}") l16=$(per "$((load[big] / 1000))" "${text[big]}")
r=$(awk -v a="$l16" -v b="$l1" 'BEGIN {printf "%.3f", a / b}')
printf '  %-34s %9s ms %9s ms %8s   target <= 1.10  %s\n' "load (cache off) per text MB" "$l1" "$l16" "$r" \
  "$(verdict "$r <= 1.10")"
m1=$(per "${peak[small]}" "${text[small]}") m16=$(per "${peak[big]}" "${text[big]}")
r=$(awk -v a="$m16" -v b="$m1" 'BEGIN {printf "%.3f", a / b}')
printf '  %-34s %8s KiB %8s KiB %8s   target <= 1.10  %s\n' "peak memory per text MB" "$m1" "$m16" "$r" \
  "$(verdict "$r <= 1.10")"
printf '  %-34s %9d ms %9d ms\n' "load (cache off), whole" "$((load[small] / 1000))" "$((load[big] / 1000))"

set -f
# The large file's roots carry their copy's suffix, so its synonyms are asked of "happy~a".
for search in "roots hap*" "reverse felicit?*" "reverse *e*" "synonyms happy~a"; do
  read -r -a args <<<"$search"
  if [ "$search" = "synonyms happy~a" ]; then
    a=$(bench_times $((3 * rounds)) "$cli" --data "$small" synonyms happy | median)
  else
    a=$(bench_times $((3 * rounds)) "$cli" --data "$small" "${args[@]}" | median)
  fi
  b=$(bench_times $((3 * rounds)) "$cli" --data "$big" "${args[@]}" | median)
  r=$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2f", b / a}')
  printf '  %-34s %9.2f ms %9.2f ms %8s   target <= 20  %s\n' "$search (warm cache)" \
    "$(awk -v u="$a" 'BEGIN {print u / 1000}')" "$(awk -v u="$b" 'BEGIN {print u / 1000}')" "$r" \
    "$(verdict "$r <= 20")"
done
set +f
[ ! -e "$XDG_CACHE_HOME/missed" ]
