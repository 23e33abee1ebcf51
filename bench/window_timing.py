"""What the window benchmarks (bench/startup_bench.sh, bench/window_bench.sh) share: a
snapshot of the programs and the data to time, the wait for the data to settle, the time from
a program's start to the server mapping its window, and the spread of the samples.

The windows are watched with scripts/xsession.py, which sees each MapNotify as the server
sends it; the caller puts scripts/ on sys.path first.
"""

import glob
import os
import shutil
import signal
import statistics
import subprocess
import sys
import time

# A data file changed more recently than this many seconds gets a cache marked unsettled,
# which a later start hashes the data file for and writes again (IDENTITY_SETTLED in
# termdb/file_identity.h is 3 s); the benchmarks wait a little longer before their runs.
SETTLE_SECONDS = 4.0


def snapshot(folder, *paths):
    """Copies paths into folder and returns the copies' paths: the build may be rebuilt while
    a benchmark runs, and a new data file would turn its warm runs into cold ones."""
    os.makedirs(folder, exist_ok=True)
    copies = []
    for path in paths:
        copy = os.path.join(folder, os.path.basename(path))
        shutil.copy2(path, copy)
        copies.append(copy)
    return copies


def settle(*paths):
    """Waits until every path was last changed more than SETTLE_SECONDS ago."""
    for path in paths:
        while True:
            left = os.stat(path).st_ctime_ns / 1e9 + SETTLE_SECONDS - time.time()
            if left < 0:
                break
            time.sleep(left + 0.05)


def cache_files(cache_home):
    """The cache files in the program's cache folder under cache_home, by name, with what
    tells a rewrite (file number, modification time, size)."""
    found = {}
    for path in glob.glob(os.path.join(cache_home, "quillarbor", "*.cache")):
        st = os.stat(path)
        found[os.path.basename(path)] = (st.st_ino, st.st_mtime_ns, st.st_size)
    return found


def wait_for_cache(cache_home, t0, timeout=60):
    """Seconds from t0 (a time.monotonic()) until a cache file is in place in the program's
    cache folder under cache_home, looked for every 2 ms; None when none came within timeout
    seconds. A cache file is renamed into place only once it is whole."""
    deadline = time.monotonic() + timeout
    while not cache_files(cache_home):
        if time.monotonic() > deadline:
            return None
        time.sleep(0.002)
    return time.monotonic() - t0


def to_window(x, command, title, cwd=None, env=None, after_map=None, timeout=60):
    """Seconds from the start of command to the server mapping its top-level window titled
    title. after_map, when given, is called once the window is mapped, before the program is
    ended (with SIGTERM); its result is returned beside the time."""
    t0 = time.monotonic()
    proc = subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = x.wait_for(lambda e: e.kind == "map" and e.name == title and e.time >= t0,
                        timeout)
    extra = after_map(t0) if window is not None and after_map else None
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    if window is None:
        sys.exit(f"no window titled {title!r} within {timeout} s from {command[0]}")
    return window.time - t0, extra


def spread(samples):
    """The median, p10 and p90 of samples (p10 and p90 linear between the nearest ranks)."""
    if len(samples) < 2:
        return samples[0], samples[0], samples[0]
    deciles = statistics.quantiles(samples, n=10, method="inclusive")
    return statistics.median(samples), deciles[0], deciles[8]


def rotated(items, r):
    """items in turn, starting at the r-th: each round starts one further along, so that no
    program always runs right after the same other one."""
    k = r % len(items)
    return items[k:] + items[:k]
