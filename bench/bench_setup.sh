# shellcheck shell=bash
# The set-up the benchmark scripts share; each sources this file right after `set -euo pipefail`.
#
#   bench_needs NAME PATH…   ends the script with status 2 unless every PATH exists
#   bench_scratch_cache      points XDG_CACHE_HOME at a scratch folder, removed on exit, and
#                            lets the cache work (QUILLARBOR_NO_CACHE unset)
#   median                   the median of the numbers on standard input, one a line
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

median() {
  sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'
}
