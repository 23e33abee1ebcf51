#!/usr/bin/env bash
# The hand-over to a running window: `quillarbor --selection` and `quillarbor WORD` started
# beside a window that runs already, from the start to the search done in that window,
# against the start of a process that does nothing (/bin/true), side by side.
#
#   bench/handover_bench.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 51)
#
# One Xvfb of the script's own, one window on the build's termData.lzma in it, and a private
# XDG_RUNTIME_DIR for the window's socket. The window answers a hand-over twice: once it has
# taken the word, and again once its search has run (the lists are filled; their repaint
# follows in the window's own loop), and the start ends only after that second answer, so the
# time a start takes is the time from its start to the search done. Before each round xclip
# sets the primary selection, untimed, to the next of a few words, so that every search finds
# another root. Each round runs the three programs once, in turn, each round starting one
# further along. Prints the median, p10 and p90 of each and the ratio of its median to
# /bin/true's. Target: `quillarbor --selection` at most 50 ms (median).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/bench_setup.sh"

build=$(cd "${1:-build}" && pwd)
rounds=${2:-51}
bench_needs handover_bench "$build/quillarbor" "$build/termData.lzma"
for tool in Xvfb xclip; do
  command -v "$tool" >/dev/null || { echo "handover_bench: needs $tool" >&2; exit 2; }
done
bench_scratch_cache
runtime=$(mktemp -d)
chmod 700 "$runtime"
window_pid='' xvfb_pid=''
cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$runtime" "$XDG_CACHE_HOME"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the pipe.
exec 3< <(Xvfb -displayfd 1 -nolisten tcp -screen 0 1280x1024x24 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r display <&3
export DISPLAY=":$display" XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

program=$build/quillarbor
data=$build/termData.lzma
"$program" --data "$data" >/dev/null 2>&1 &
window_pid=$!
for ((i = 0; i < 200; i++)); do
  compgen -G "$runtime/quillarbor-handover-*" >/dev/null && break
  sleep 0.1
done
compgen -G "$runtime/quillarbor-handover-*" >/dev/null ||
  { echo "handover_bench: the window made no socket" >&2; exit 1; }

words=(happy sad quick slow bright)
labels=("quillarbor --selection" "quillarbor WORD" /bin/true)
declare -A times
failed=0
for ((i = -3; i < rounds; i++)); do
  word=${words[(i + 3) % ${#words[@]}]}
  printf '%s' "$word" | xclip -selection primary -i
  for ((j = 0; j < 3; j++)); do
    label=${labels[(j + (i < 0 ? 0 : i)) % 3]}
    status=0
    case $label in
      /bin/true) t0=${EPOCHREALTIME/./}; /bin/true; t1=${EPOCHREALTIME/./} ;;
      "quillarbor --selection")
        t0=${EPOCHREALTIME/./}; timeout 10 "$program" --data "$data" --selection || status=$?
        t1=${EPOCHREALTIME/./} ;;
      *)
        t0=${EPOCHREALTIME/./}; timeout 10 "$program" --data "$data" "$word" || status=$?
        t1=${EPOCHREALTIME/./} ;;
    esac
    if [ "$status" -ne 0 ]; then
      echo "handover_bench: $label ended with status $status (no hand-over)" >&2
      exit 1
    fi
    ((i < 0)) || times[$label]+="$((t1 - t0)) "
  done
done
kill -0 "$window_pid" 2>/dev/null || { echo "handover_bench: the window ended" >&2; exit 1; }

ms() { awk -v u="$1" 'BEGIN {printf "%.2f", u / 1000}'; }
stats() {
  local values
  values=$(printf '%s\n' ${times[$1]})
  echo "$(median <<<"$values") $(percentile 10 <<<"$values") $(percentile 90 <<<"$values")"
}
read -r floor _ _ < <(stats /bin/true)
printf 'hand-over to a running window on %s, Xvfb :%s, %d rounds in turn, after 3 untimed\n' \
  "$data" "$display" "$rounds"
printf '  %-24s %9s %9s %9s %9s   %s\n' program median p10 p90 "/ true" "target: <= 50 ms"
for label in "${labels[@]}"; do
  read -r m p10 p90 < <(stats "$label")
  ratio=$(awk -v a="$m" -v b="$floor" 'BEGIN {printf "%.2f", a / b}')
  note=
  case $label in
    /bin/true) note="(the start of any process here)" ;;
    "quillarbor WORD") note="(no selection to read; no target)" ;;
    *) if awk -v m="$m" 'BEGIN {exit !(m <= 50000)}'; then note=PASS; else note=FAIL; failed=1; fi ;;
  esac
  printf '  %-24s %6s ms %6s ms %6s ms %9s   %s\n' "$label" "$(ms "$m")" "$(ms "$p10")" \
    "$(ms "$p90")" "$ratio" "$note"
done
exit $failed
