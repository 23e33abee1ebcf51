#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers, then runs each one on its
# seed corpus for a while. Exits non-zero when any target crashes, hangs or trips a
# sanitizer; the input that did it is left under BUILD_DIR/fuzz/findings/TARGET/.
#
#   scripts/fuzz.sh [BUILD_DIR] [SECONDS]     (defaults: build-fuzz, 60 seconds per target)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-$root/build-fuzz}
seconds=${2:-60}
targets=(lzma_file term_text term_source mythes_source term_cache)

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build_dir" \
  -DQUILLARBOR_FUZZ=ON -DQUILLARBOR_GUI=OFF -DBUILD_TESTING=OFF -DQUILLARBOR_BENCH=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target fuzz_seeds "${targets[@]/#/fuzz_}"

failed=()
for target in "${targets[@]}"; do
  # New inputs go to a working corpus; the generated seeds stay as they were made.
  corpus=$build_dir/fuzz/corpus/$target
  findings=$build_dir/fuzz/findings/$target
  mkdir -p "$corpus" "$findings"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$findings/")
  [ -f "$root/fuzz/$target.dict" ] && options+=(-dict="$root/fuzz/$target.dict")
  echo "fuzz: $target for ${seconds}s"
  if ! "$build_dir/fuzz/fuzz_$target" "${options[@]}" "$corpus" "$build_dir/fuzz/seeds/$target"; then
    failed+=("$target")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: findings in ${failed[*]} (see $build_dir/fuzz/findings)" >&2
  exit 1
fi
echo "fuzz: no findings"
