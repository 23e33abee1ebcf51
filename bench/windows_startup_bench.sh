#!/usr/bin/env bash
# Start-up of Quillarbor.exe under Wine against a program that only decodes the same data file
# under Wine (decode_only.exe), side by side.
#
#   bench/windows_startup_bench.sh [BUILD_WIN_DIR] [ROUNDS]      (defaults: build-win, 7)
#
# On a private Xvfb, with one persistent wineserver for the prefix, each round times
# Quillarbor.exe from its start to the moment the server maps its window titled "Quillarbor"
# (the MapNotify event), and decode_only.exe from its start to its end, after an untimed
# warm-up; it prints the medians and their ratio (target: at most 1.30 with the cache turned
# off, as on Linux). With the cache warm the window is timed once more.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/bench/bench_setup.sh"
build=$(cd "${1:-$root/build-win}" && pwd)
rounds=${2:-7}
bench_needs windows_startup_bench "$build/Quillarbor.exe" "$build/decode_only.exe" "$build/termData.lzma"
command -v Xvfb >/dev/null || { echo "windows_startup_bench: needs Xvfb" >&2; exit 2; }

# A prefix of the benchmark's own whose windows are managed, as on a desktop: the test prefix
# makes them unmanaged (override-redirect), which the X watcher does not see being mapped.
. "$root/scripts/wine_env.sh"
export WINEPREFIX="$build/wineprefix-bench"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine wineboot --init >/dev/null 2>&1
  wineserver -w
fi
# A server already running for the prefix (a run by hand) serves as well.
wineserver -p </dev/null >/dev/null 2>&1 || true
wine wineboot >/dev/null 2>&1
trap wine_stop EXIT

python3 - "$root/scripts" "$build" "$rounds" <<'PY'
import os, shutil, statistics, subprocess, sys, tempfile, time

sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
from xsession import XSession

build, rounds = sys.argv[2], int(sys.argv[3])
folder = tempfile.mkdtemp(prefix="quillarbor-winbench-")
for name in ("Quillarbor.exe", "decode_only.exe"):
    shutil.copy(os.path.join(build, name), folder)
shutil.copy(os.path.join(build, "termData.lzma"), folder)
NO_CACHE = {"QUILLARBOR_NO_CACHE": "1"}


def decode(x):
    t0 = time.monotonic()
    subprocess.run(["wine", "decode_only.exe"], cwd=folder, env=x.env(**NO_CACHE), check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - t0


def to_window(x, cache=False):
    env = x.env() if cache else x.env(**NO_CACHE)
    t0 = time.monotonic()
    proc = subprocess.Popen(["wine", "Quillarbor.exe"], cwd=folder, env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    window = x.wait_for(lambda e: e.kind == "map" and e.name == "Quillarbor" and e.time >= t0,
                        60)
    x.xdotool("key", "--window", str(window.id), "Escape") if window else None
    try:
        proc.wait(20)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    if window is None:
        sys.exit("windows_startup_bench: no window titled 'Quillarbor' within 60 s")
    return window.time - t0


with XSession() as x:
    to_window(x), decode(x)  # warm-up: the prefix's first window and the page cache
    window, floor = [], []
    for _ in range(rounds):
        window.append(to_window(x))
        floor.append(decode(x))
    to_window(x, cache=True)  # writes the cache
    warm = [to_window(x, cache=True) for _ in range(rounds)]

w, f, c = statistics.median(window), statistics.median(floor), statistics.median(warm)
print(f"Quillarbor.exe to window, cache off: {w * 1000:8.1f} ms (median of {rounds})")
print(f"decode_only.exe:                     {f * 1000:8.1f} ms")
ratio = w / f
print(f"ratio {ratio:.3f} (target <= 1.30): {'PASS' if ratio <= 1.30 else 'FAIL'}")
print(f"Quillarbor.exe to window, cache warm: {c * 1000:7.1f} ms, {c / f:.3f} of the decode")
shutil.rmtree(folder, ignore_errors=True)
PY
