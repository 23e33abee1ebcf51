#!/usr/bin/env bash
# Terms numbered by use against terms numbered by first appearance, side by side in one run.
#
#   bench/numbering_bench.sh [BUILD_DIR] [THESAURUS_TEXT] [REPETITIONS]
#                   (defaults: build, ~/.cache/quillarbor/moby-thesaurus-words.txt, 151)
#
# Runs BUILD_DIR/numbering_bench, which converts THESAURUS_TEXT both ways and compresses each
# once with the build's encoder settings (about 20 s, the two at the same time), then times
# the load of each file, the benchmarks interleaved in random order, REPETITIONS times each.
# Prints the record section, text and file sizes of both and their ratios, and the median
# load times and their ratio; also the table building alone, the part of the load that
# reads the record section as such. Targets: by use has the shorter record section and a
# load no slower. Exits 1 when a target is missed.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
source_text=${2:-$HOME/.cache/quillarbor/moby-thesaurus-words.txt}
repetitions=${3:-151}
bench=$build/bench/numbering_bench
[ -x "$bench" ] || { echo "numbering_bench: build first (needs $bench)" >&2; exit 2; }
[ -f "$source_text" ] || { echo "numbering_bench: no thesaurus text at $source_text" >&2; exit 2; }

json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$bench" "$source_text" --benchmark_format=json --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true >"$json"

python3 - "$json" "$source_text" "$repetitions" <<'EOF'
import json
import sys

runs = json.load(open(sys.argv[1]))["benchmarks"]
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
seconds = {}   # name -> median real time of one iteration
counters = {}  # name -> the run's user counters
spread = {}    # name -> coefficient of variation of the repetitions
for run in runs:
    name = run.get("run_name", run["name"]).split("/iterations:")[0]
    if run.get("run_type") == "aggregate" and run.get("aggregate_name") == "cv":
        spread[name] = run["real_time"]
    if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
        continue
    seconds[name] = run["real_time"] * scale[run["time_unit"]]
    counters[name] = run

failed = False
def verdict(ok):
    global failed
    failed = failed or not ok
    return "PASS" if ok else "FAIL"

use, first = counters["load/by-use"], counters["load/first-appearance"]
print(f"numbering of {sys.argv[2]}")
print(f"  {'':<26} {'by use':>14} {'first appearance':>17} {'ratio':>7}")
for key, title in (("record_bytes", "record section (bytes)"),
                   ("text_bytes", "term data text (bytes)"),
                   ("file_bytes", "file, preset 9e (bytes)")):
    a, b = int(use[key]), int(first[key])
    line = f"  {title:<26} {a:>14,} {b:>17,} {a / b:7.3f}"
    if key == "record_bytes":
        line += f"   target < 1.00   {verdict(a < b)}"
    print(line)
print(f"  {'compression time':<26} {use['encode_seconds']:>12.1f} s {first['encode_seconds']:>15.1f} s"
      "   (once, both at the same time)")

print(f"\nload, medians of {sys.argv[3]} interleaved runs")
print(f"  {'':<26} {'by use':>14} {'first appearance':>17} {'ratio':>7}")
for kind, title in (("load", "read, decode, tables"), ("tables", "  of which the tables")):
    a, b = seconds[f"{kind}/by-use"], seconds[f"{kind}/first-appearance"]
    line = f"  {title:<26} {a * 1e3:>11.2f} ms {b * 1e3:>14.2f} ms {a / b:7.3f}"
    if kind == "load":
        line += f"   target <= 1.00  {verdict(a <= b)}"
    print(line)
if "load/by-use" in spread:
    print(f"  {'spread of the loads (cv)':<26} {spread['load/by-use'] * 100:>12.1f} % "
          f"{spread['load/first-appearance'] * 100:>15.1f} %")

sys.exit(1 if failed else 0)
EOF
