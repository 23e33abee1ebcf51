#!/usr/bin/env bash
# Start-up of the window against the bare decode of the same data file, side by side.
#
#   bench/startup_bench.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 7)
#
# On a private Xvfb, times `quillarbor` from its start to the moment the server maps its
# window titled "Quillarbor" (seen as the MapNotify event, not by polling), against
# `xz --format=lzma --decompress --stdout` of the same termData.lzma to /dev/null, one of
# each per round after an untimed warm-up, and prints the medians and their ratio (target: at
# most 1.30 with the cache turned off; the decode is the floor, so Qt's start and the window
# should add little). With the cache warm (written by the warm-up round, in a scratch folder)
# the window must map in at most 0.30 of the bare decode.
#
# The program has no switch to report its own timings, so the time to fill the root list is
# estimated from outside: how much longer the window takes to appear with all records than
# with data that holds none, less how much longer the load itself takes (quillarbor-cli info
# on the same two files). Both are taken with the cache warm: a decode runs beside Qt's start
# and would hide the fill. Target: under a tenth of the load with the cache off.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/bench/bench_setup.sh"
build=$(cd "${1:-build}" && pwd)
rounds=${2:-7}
bench_needs startup_bench "$build/quillarbor" "$build/quillarbor-cli" "$build/termData.lzma"
command -v Xvfb >/dev/null || { echo "startup_bench: needs Xvfb" >&2; exit 2; }

exec python3 - "$root/scripts" "$build" "$rounds" <<'EOF'
import os, shutil, signal, statistics, subprocess, sys, tempfile, time

sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
from xsession import XSession

build, rounds = sys.argv[2], int(sys.argv[3])
program, cli = os.path.join(build, "quillarbor"), os.path.join(build, "quillarbor-cli")
scratch = tempfile.mkdtemp(prefix="quillarbor-bench-")
# The program's cache goes to the scratch folder; runs that must decode turn it off.
os.environ["XDG_CACHE_HOME"] = os.path.join(scratch, "cache")
os.environ.pop("QUILLARBOR_NO_CACHE", None)
NO_CACHE = {"QUILLARBOR_NO_CACHE": "1"}
full = os.path.join(build, "termData.lzma")
empty = os.path.join(scratch, "empty.lzma")
# build refuses a text without any term, so the "empty" data holds one record of one term.
with open(os.path.join(scratch, "empty.txt"), "w") as f:
    f.write("a\n")
subprocess.run([cli, "build", os.path.join(scratch, "empty.txt"), empty], check=True)
folders = {}
for name, data in (("full", full), ("empty", empty)):
    folders[name] = os.path.join(scratch, name)
    os.mkdir(folders[name])
    os.symlink(data, os.path.join(folders[name], "termData.lzma"))


def timed(command, cache=False):
    t0 = time.monotonic()
    subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True,
                   env=os.environ if cache else dict(os.environ, **NO_CACHE))
    return time.monotonic() - t0


def to_window(x, folder, cache=False):
    """Seconds from the start of the program to the server mapping its window."""
    env = x.env() if cache else x.env(**NO_CACHE)
    t0 = time.monotonic()
    proc = subprocess.Popen([program], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = x.wait_for(lambda e: e.kind == "map" and e.name == "Quillarbor" and e.time >= t0,
                        60)
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    if window is None:
        sys.exit("startup_bench: no window titled 'Quillarbor' within 60 s")
    return window.time - t0


decode = ["xz", "--format=lzma", "--decompress", "--stdout", full]
samples = {k: [] for k in ("window", "window_warm", "xz", "window_empty_warm", "info",
                           "info_empty", "info_warm", "info_empty_warm")}
try:
    with XSession() as x:
        for r in range(rounds + 1):  # round 0 warms the caches and is not counted
            got = {
                "xz": timed(decode),
                "window": to_window(x, folders["full"]),
                "window_warm": to_window(x, folders["full"], cache=True),
                "window_empty_warm": to_window(x, folders["empty"], cache=True),
                "info": timed([cli, "--data", full, "info"]),
                "info_empty": timed([cli, "--data", empty, "info"]),
                "info_warm": timed([cli, "--data", full, "info"], cache=True),
                "info_empty_warm": timed([cli, "--data", empty, "info"], cache=True),
            }
            if r:
                for k, v in got.items():
                    samples[k].append(v)
finally:
    shutil.rmtree(scratch, ignore_errors=True)

ms = {k: 1000 * statistics.median(v) for k, v in samples.items()}
ratio = ms["window"] / ms["xz"]
load = ms["info"] - ms["info_empty"]
fill = (ms["window_warm"] - ms["window_empty_warm"]) - (ms["info_warm"] - ms["info_empty_warm"])
warm_ratio = ms["window_warm"] / ms["xz"]
start_ok, fill_ok, warm_ok = ratio <= 1.30, fill < load / 10, warm_ratio <= 0.30


def row(label, value, note=""):
    print(f"  {label:<44} {value:>9} {note}".rstrip())


print(f"start-up of quillarbor on {full}, {rounds} rounds, medians")
row("quillarbor, cache off: start to window mapped", f"{ms['window']:.1f} ms")
row("quillarbor, cache warm: start to window mapped", f"{ms['window_warm']:.1f} ms")
row("xz --format=lzma -d (the floor)", f"{ms['xz']:.1f} ms")
row("ratio, cache off", f"{ratio:.3f}", f"  target <= 1.30  {'PASS' if start_ok else 'FAIL'}")
row("ratio, cache warm", f"{warm_ratio:.3f}", f"  target <= 0.30  {'PASS' if warm_ok else 'FAIL'}")
print("root list fill, estimated with the cache warm (the window's growth with all records")
print("minus the load's)")
row("quillarbor on data without records", f"{ms['window_empty_warm']:.1f} ms")
row("quillarbor-cli info, all records", f"{ms['info_warm']:.1f} ms")
row("quillarbor-cli info, no records", f"{ms['info_empty_warm']:.1f} ms")
row("quillarbor-cli info, cache off (the load)", f"{load:.1f} ms")
row("fill estimate", f"{fill:.1f} ms",
    f"  target < {load / 10:.1f} ms (a tenth of the load)  {'PASS' if fill_ok else 'FAIL'}")
sys.exit(0 if start_ok and fill_ok and warm_ok else 1)
EOF
