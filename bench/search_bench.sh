#!/usr/bin/env bash
# The searches against the same sweeps done with glibc fnmatch, side by side in one run.
#
#   bench/search_bench.sh [BUILD_DIR] [REPETITIONS]      (defaults: build, 7)
#
# Runs BUILD_DIR/search_bench on BUILD_DIR/termData.lzma with the benchmarks interleaved in
# random order, REPETITIONS times each, and prints the medians:
#   - root search and reverse search (markMatchingTerms, then collectMarkedRoots) for each
#     pattern, against fnmatch(FNM_CASEFOLD | FNM_NOESCAPE) over the same roots and terms
#     followed by the same collect; target: ours <= fnmatch;
#   - 60 a's against *a*a*a*a*a*a*a*ab, against the backtracking search (capped);
#     target: ours under 20 us a call;
#   - the reverse search of a term that stands in one record, against one plain pass over
#     the record section;
#   - the same reverse searches over the tables from a cache, through the index of each
#     term's records, against the parsed numbers of a decode; target: no slower (5 % noise
#     allowed), and rare terms at most 2x one memchr pass; the index's building time and size;
#   - the reverse search of rare terms (felicit?, entomologic) against one memchr pass over
#     the record section, target: at most 2x; the collect over the parsed numbers against
#     the reading of the record section it replaced, for every pattern, target: no slower
#     (5 % noise allowed); the parsing of the numbers against the whole load, target: at
#     most 5 %.
# Exits 1 when a target is missed.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
repetitions=${2:-7}
bench=$build/bench/search_bench
data=$build/termData.lzma
[ -x "$bench" ] && [ -f "$data" ] || {
  echo "search_bench: build first (needs $bench and $data)" >&2
  exit 2
}

json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$bench" "$data" --benchmark_format=json --benchmark_min_time=0.1 \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true >"$json"

python3 - "$json" "$data" "$repetitions" <<'EOF'
import json
import sys

runs = json.load(open(sys.argv[1]))["benchmarks"]
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
seconds = {}   # name -> median real time of one iteration
counters = {}  # name -> the run's user counters
for run in runs:
    name = run.get("run_name", run["name"]).split("/iterations:")[0]
    if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
        continue
    seconds[name] = run["real_time"] * scale[run["time_unit"]]
    counters[name] = run

def ms(name):
    return f"{seconds[name] * 1e3:10.3f} ms"

failed = False
def verdict(ok):
    global failed
    failed = failed or not ok
    return "PASS" if ok else "FAIL"

print(f"search over {sys.argv[2]}, medians of {sys.argv[3]} interleaved runs")
order = ["hap*", "*ness", "?at", "*a*b*c*", "*e*e*e*e*e*e*e*x"]
patterns = sorted((n.split("/", 2)[2] for n in seconds if n.startswith("roots/ours/")),
                  key=lambda p: order.index(p) if p in order else len(order))
for kind, title in (("roots", "root search (findRoots)"),
                    ("reverse", "reverse search (markMatchingTerms + collectMarkedRoots)")):
    print(f"\n{title}")
    print(f"  {'pattern':<20} {'ours':>13} {'fnmatch':>13} {'ratio':>7}   target <= 1.00")
    for p in patterns:
        ours, theirs = seconds[f"{kind}/ours/{p}"], seconds[f"{kind}/fnmatch/{p}"]
        ratio = ours / theirs
        print(f"  {p:<20} {ms(kind + '/ours/' + p)} {ms(kind + '/fnmatch/' + p)} "
              f"{ratio:7.3f}   {verdict(ratio <= 1.0)}")

print("\nthe reverse search by halves (collect is the same code on both sides, and is")
print("skipped when nothing was marked)")
print(f"  {'pattern':<20} {'mark ours':>13} {'mark fnmatch':>13} {'ratio':>7} {'collect':>13}")
for p in patterns:
    ours, theirs = seconds[f"mark/ours/{p}"], seconds[f"mark/fnmatch/{p}"]
    print(f"  {p:<20} {ms('mark/ours/' + p)} {ms('mark/fnmatch/' + p)} "
          f"{ours / theirs:7.3f} {ms('collect/' + p)}")

print("\npathological: 60 a's against *a*a*a*a*a*a*a*ab")
ours = seconds["pathological/ours"]
print(f"  {'wildMatch':<36} {ours * 1e6:12.3f} us   target < 20 us   {verdict(ours < 20e-6)}")
if "pathological/reference" in seconds:
    ref = seconds["pathological/reference"]
    run = counters["pathological/reference"]
    gave_up = run.get("gave_up", 0) >= 1
    bound = ">" if gave_up else ""
    note = f"cut off after {run.get('steps', 0):.3g} steps" if gave_up else "finished"
    print(f"  {'backtracking search':<36} {bound}{ref:11.3f} s    ({note})")
    print(f"  {'ratio backtracking / wildMatch':<36} {bound}{ref / ours:12.3g}")
else:
    print("  (backtracking search not built: tests/wild_reference.cpp is missing)")

print("\nreverse search of one rare term against one pass over the record section")
rare = [n for n in seconds if n.startswith("rare/reverse/")]
pass_time = seconds["rare/record-pass"]
size = counters["rare/record-pass"].get("bytes", 0)
print(f"  {'one pass (count blanks)':<36} {ms('rare/record-pass')}   ({size / 1e6:.1f} MB)")
if rare:
    term = rare[0].split("/", 2)[2]
    collect = "rare/collect/" + term
    print(f"  {'reverse search of ' + repr(term):<36} {ms(rare[0])}   "
          f"ratio {seconds[rare[0]] / pass_time:.2f}")
    print(f"  {'  of which collectMarkedRoots':<36} {ms(collect)}   "
          f"ratio {seconds[collect] / pass_time:.2f}")
else:
    print("  (no term stands in exactly one record)")

print("\nreverse search at the floor: one memchr pass over the record section")
floor = seconds["floor/memchr"]
print(f"  {'memchr pass':<36} {ms('floor/memchr')}")
collect_patterns = [n.split("/", 2)[2] for n in seconds if n.startswith("floor/collect/")]
for p in ("felicit?", "entomologic"):
    if f"floor/reverse/{p}" in seconds:
        r = seconds[f"floor/reverse/{p}"] / floor
        print(f"  {'reverse ' + repr(p):<36} {ms('floor/reverse/' + p)}   "
              f"ratio {r:6.3f}   target <= 2.00  {verdict(r <= 2.0)}")
# One row a pattern: ours against the way before it, no slower (5 % noise allowed).
def no_slower(label, ours_name, before_name, ours_kind, before_kind):
    print(f"\n  {label + ': pattern':<20} {ours_name:>13} {before_name:>13} {'ratio':>7}"
          "   target <= 1.05")
    for p in collect_patterns:
        ours, before = seconds[f"floor/{ours_kind}/{p}"], seconds[f"floor/{before_kind}/{p}"]
        print(f"  {p:<20} {ms(f'floor/{ours_kind}/' + p)} {ms(f'floor/{before_kind}/' + p)} "
              f"{ours / before:7.3f}   {verdict(ours <= before * 1.05)}")

no_slower("collect", "numbers", "text", "collect", "collect-scan")
no_slower("reverse", "numbers", "text", "reverse", "reverse-scan")

print("\nfrom a cache: through the index of each term's records (the densest patterns record by")
print("record, their blocks verified as they are read), against the parsed numbers of a decode", end="")
no_slower("reverse", "index", "numbers", "reverse-cached", "reverse")
for p in ("felicit?", "entomologic"):
    if f"floor/reverse-cached/{p}" in seconds:
        r = seconds[f"floor/reverse-cached/{p}"] / floor
        print(f"  {'reverse ' + repr(p) + ' / memchr pass':<36} ratio {r:6.3f}   target <= 2.00  "
              f"{verdict(r <= 2.0)}")
index_bytes = counters["cache/index"].get("index_bytes", 0)
print(f"  {'building the index (cache write)':<36} {ms('cache/index')}   "
      f"({index_bytes / 2**20:.1f} MiB of cache file, read only as searches need)")

index, whole = seconds["load/numbers"], seconds["load/whole"]
index_mb = counters["load/numbers"].get("table_bytes", 0) / 2**20
print("\nthe number table's share of the load (parsing and storing every number with the")
print("load's own parser)")
print(f"  {'number table':<36} {ms('load/numbers')}   ({index_mb:.1f} MiB of memory)")
print(f"  {'all table building (for scale)':<36} {ms('load/tables')}")
print(f"  {'whole load (decode, tables, numbers)':<36} {ms('load/whole')}")
print(f"  {'ratio':<36} {index / whole:10.3f}      target <= 0.05  {verdict(index / whole <= 0.05)}")

sys.exit(1 if failed else 0)
EOF
