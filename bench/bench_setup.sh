# shellcheck shell=bash
# The set-up the benchmark scripts share; each sources this file right after `set -euo pipefail`.
#
#   bench_needs NAME PATH…   ends the script with status 2 unless every PATH exists
#   bench_scratch_cache      points XDG_CACHE_HOME at a scratch folder, removed on exit, and
#                            lets the cache work (QUILLARBOR_NO_CACHE unset)
#   bench_settle FILE…       waits until every FILE was last changed more than 4 seconds ago:
#                            a cache made from a data file changed more recently is marked
#                            unsettled and rewritten by a later start (IDENTITY_SETTLED in
#                            termdb/file_identity.h), which would put writes into warm runs
#   median                   the median of the numbers on standard input, one a line
#   percentile P             the P-th percentile (0 to 100, linear between the nearest
#                            ranks) of the numbers on standard input, one a line
#   bench_times N COMMAND…   after one untimed run, the wall times of N runs of COMMAND back
#                            to back (its output dropped), in microseconds, one a line; by
#                            bash's own clock, since a `date` per reading would add a process
#                            start to each

bench_needs() {
  local name=$1 need
  shift
  for need in "$@"; do
    [ -e "$need" ] || { echo "$name: build first (needs $need)" >&2; exit 2; }
  done
}

# The EXIT trap is the caller's from here on; a script that needs one of its own removes
# the folder there too.
bench_scratch_cache() {
  XDG_CACHE_HOME=$(mktemp -d)
  export XDG_CACHE_HOME
  trap 'rm -rf "$XDG_CACHE_HOME"' EXIT
  unset QUILLARBOR_NO_CACHE
}

bench_times() {
  local count=$1 i t0 t1
  shift
  "$@" >/dev/null
  for ((i = 0; i < count; i++)); do
    t0=${EPOCHREALTIME/./}; "$@" >/dev/null; t1=${EPOCHREALTIME/./}
    echo $((t1 - t0))
  done
}

bench_settle() {
  local file changed
  for file in "$@"; do
    changed=$(stat -c %.9Z "$file")
    while awk -v now="$EPOCHREALTIME" -v c="$changed" 'BEGIN {exit !(now - c <= 4)}'; do
      sleep 0.5
    done
  done
}

percentile() {
  sort -n | awk -v p="$1" '{v[NR]=$1} END {
    if (NR == 0) exit 1
    x = 1 + (NR - 1) * p / 100; i = int(x); f = x - i
    print (i < NR) ? v[i] + f * (v[i+1] - v[i]) : v[NR]
  }'
}

median() {
  sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'
}
