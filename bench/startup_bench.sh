#!/usr/bin/env bash
# Start-up of the window against the bare decode of the same data file, side by side.
#
#   bench/startup_bench.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 21)
#
# On a private Xvfb, times `quillarbor` from its start to the moment the server maps its
# window titled "Quillarbor" (seen as the MapNotify event, not by polling), against
# `xz --format=lzma --decompress --stdout` of the same termData.lzma to /dev/null, each once a
# round in turn (each round starting one further along), after 2 untimed rounds, and prints
# the medians, p10 and p90, and the ratios of the medians to the decode's. The decode is the
# floor, so Qt's start and the window should add little:
#   - cache off (QUILLARBOR_NO_CACHE=1): at most 1.30;
#   - cold cache, written: the cache folder emptied before each run, as at the first start
#     after a change of the data file, so that the program decodes and writes a new cache
#     while its window opens: at most 1.25. The program is ended only once the new cache is
#     in place; when that was is shown too;
#   - cache warm: at most 0.30.
#
# The program has no switch to report its own timings, so the time to fill the root list is
# estimated from outside: how much longer the window takes to appear with all records than
# with data that holds none, less how much longer the load itself takes (quillarbor-cli info
# on the same two files). Both are taken with the cache warm: a decode runs beside Qt's start
# and would hide the fill. Target: under a tenth of the load with the cache off.
#
# The programs and the data are copied into a scratch folder first (the build may be rebuilt
# meanwhile) and the data left to settle for a few seconds before the caches are written
# (IDENTITY_SETTLED in termdb/file_identity.h), so that no warm run writes a cache again; the
# script checks that the warm caches are the same after the timed runs as before them.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/bench/bench_setup.sh"
build=$(cd "${1:-build}" && pwd)
rounds=${2:-21}
bench_needs startup_bench "$build/quillarbor" "$build/quillarbor-cli" "$build/termData.lzma"
command -v Xvfb >/dev/null || { echo "startup_bench: needs Xvfb" >&2; exit 2; }

exec python3 - "$root/scripts" "$root/bench" "$build" "$rounds" <<'EOF'
import os, shutil, subprocess, sys, tempfile, time

sys.dont_write_bytecode = True
sys.path[:0] = sys.argv[1:3]
from xsession import XSession
from window_timing import (cache_files, rotated, settle, snapshot, spread, to_window,
                           wait_for_cache)

build, rounds = sys.argv[3], int(sys.argv[4])
scratch = tempfile.mkdtemp(prefix="quillarbor-bench-")
NO_CACHE = {"QUILLARBOR_NO_CACHE": "1"}
os.environ.pop("QUILLARBOR_NO_CACHE", None)
# Each data file's warm cache in a folder of its own, and the cold runs' in a third one, so
# that emptying it leaves the warm ones alone.
homes = {name: os.path.join(scratch, "cache-" + name) for name in ("full", "empty", "cold")}
os.environ["XDG_CACHE_HOME"] = homes["cold"]


def timed(command, home=None):
    """Seconds from the start of command to its end; with the cache in home, or turned off."""
    env = dict(os.environ, XDG_CACHE_HOME=home) if home else dict(os.environ, **NO_CACHE)
    t0 = time.monotonic()
    subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True,
                   env=env)
    return time.monotonic() - t0


try:
    program, cli = snapshot(os.path.join(scratch, "bin"), os.path.join(build, "quillarbor"),
                            os.path.join(build, "quillarbor-cli"))
    # quillarbor reads termData.lzma from the folder it is started in.
    folders = {name: os.path.join(scratch, name) for name in ("full", "empty")}
    for folder in folders.values():
        os.mkdir(folder)
    full, empty = (os.path.join(folders[name], "termData.lzma") for name in ("full", "empty"))
    shutil.copy2(os.path.join(build, "termData.lzma"), full)
    # build refuses a text without any term, so the "empty" data holds one record of one term.
    with open(os.path.join(scratch, "empty.txt"), "w") as f:
        f.write("a\n")
    subprocess.run([cli, "build", os.path.join(scratch, "empty.txt"), empty], check=True)
    settle(full, empty)
    decode = ["xz", "--format=lzma", "--decompress", "--stdout", full]
    written = []  # seconds from the start to the new cache in place, of each cold run

    with XSession() as x:
        def window(name, home=None, warm_up=False):
            """Start to window mapped on folders[name]'s data, with the cache in home (a
            warm-up run lets the window write it before the program is ended), or with the
            cache off."""
            env = x.env(XDG_CACHE_HOME=home) if home else x.env(**NO_CACHE)
            wait = (lambda t0: wait_for_cache(home, t0)) if warm_up else None
            return to_window(x, [program], "Quillarbor", folders[name], env, wait)[0]

        def window_written():
            shutil.rmtree(os.path.join(homes["cold"], "quillarbor"), ignore_errors=True)
            seconds, cached = to_window(x, [program], "Quillarbor", folders["full"],
                                        x.env(XDG_CACHE_HOME=homes["cold"]),
                                        lambda t0: wait_for_cache(homes["cold"], t0))
            written.append(cached)
            return seconds

        runs = {
            "xz": lambda warm_up: timed(decode),
            "window": lambda warm_up: window("full"),
            "window_written": lambda warm_up: window_written(),
            "window_warm": lambda warm_up: window("full", homes["full"], warm_up),
            "window_empty_warm": lambda warm_up: window("empty", homes["empty"], warm_up),
            "info": lambda warm_up: timed([cli, "--data", full, "info"]),
            "info_empty": lambda warm_up: timed([cli, "--data", empty, "info"]),
            "info_warm": lambda warm_up: timed([cli, "--data", full, "info"], homes["full"]),
            "info_empty_warm":
                lambda warm_up: timed([cli, "--data", empty, "info"], homes["empty"]),
        }
        samples = {name: [] for name in runs}
        before = {}
        for r in range(-2, rounds):  # the first rounds write the caches and are not counted
            if r == 0:
                written.clear()
                before = {name: cache_files(homes[name]) for name in ("full", "empty")}
            for name in rotated(list(runs), max(r, 0)):
                seconds = runs[name](r < 0)
                if r >= 0:
                    samples[name].append(seconds)
        after = {name: cache_files(homes[name]) for name in ("full", "empty")}
finally:
    shutil.rmtree(scratch, ignore_errors=True)

stats = {name: [1000 * v for v in spread(values)] for name, values in samples.items()}
ms = {name: v[0] for name, v in stats.items()}
ratio = ms["window"] / ms["xz"]
written_ratio = ms["window_written"] / ms["xz"]
warm_ratio = ms["window_warm"] / ms["xz"]
load = ms["info"] - ms["info_empty"]
fill = (ms["window_warm"] - ms["window_empty_warm"]) - (ms["info_warm"] - ms["info_empty_warm"])
written_all = all(t is not None for t in written)
warm_same = before == after and all(len(files) == 1 for files in before.values())
start_ok, warm_ok, fill_ok = ratio <= 1.30, warm_ratio <= 0.30, fill < load / 10
written_ok = written_ratio <= 1.25 and written_all


def row(label, name=None, value=None, note=""):
    if name:
        m, p10, p90 = stats[name]
        print(f"  {label:<46} {m:8.1f} ms {p10:8.1f} ms {p90:8.1f} ms")
    else:
        print(f"  {label:<46} {value:>11} {note}".rstrip())


def verdict(ok):
    return "PASS" if ok else "FAIL"


print(f"start-up of quillarbor on {os.path.join(build, 'termData.lzma')} (copied), {rounds} "
      "rounds in turn, after 2 untimed")
print(f"  {'':<46} {'median':>11} {'p10':>11} {'p90':>11}")
row("quillarbor, cache off: start to window mapped", "window")
row("quillarbor, cold cache, written: the same", "window_written")
if written_all:
    m, p10, p90 = spread([1000 * t for t in written])
    print(f"  {'  ... and to its new cache in place':<46} {m:8.1f} ms {p10:8.1f} ms {p90:8.1f} ms")
else:
    print(f"  FAIL: no new cache within 60 s in {written.count(None)} of {len(written)} runs")
row("quillarbor, cache warm: the same", "window_warm")
row("xz --format=lzma -d (the floor)", "xz")
row("ratio, cache off", value=f"{ratio:.3f}", note=f"  target <= 1.30  {verdict(start_ok)}")
row("ratio, cold cache, written", value=f"{written_ratio:.3f}",
    note=f"  target <= 1.25  {verdict(written_ok)}")
row("ratio, cache warm", value=f"{warm_ratio:.3f}", note=f"  target <= 0.30  {verdict(warm_ok)}")
print("root list fill, estimated with the cache warm (the window's growth with all records")
print("minus the load's)")
row("quillarbor on data without records", "window_empty_warm")
row("quillarbor-cli info, all records", "info_warm")
row("quillarbor-cli info, no records", "info_empty_warm")
row("quillarbor-cli info, cache off, all records", "info")
row("quillarbor-cli info, cache off, no records", "info_empty")
row("the load (cache off, all records less none)", value=f"{load:.1f} ms")
row("fill estimate", value=f"{fill:.1f} ms",
    note=f"  target < {load / 10:.1f} ms (a tenth of the load)  {verdict(fill_ok)}")
if warm_same:
    print("  the warm caches were the same after the timed runs as before them")
else:
    print(f"  FAIL: the warm caches changed during the timed runs ({before} -> {after})")
sys.exit(0 if start_ok and written_ok and warm_ok and fill_ok and warm_same else 1)
EOF
