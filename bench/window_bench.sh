#!/usr/bin/env bash
# The window's warm start against an empty Qt 6 dialog, side by side.
#
#   bench/window_bench.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 51)
#
# On a private Xvfb, times from a program's start to the moment the server maps its window
# (the MapNotify event, seen by scripts/xsession.py as the server sends it):
#   (a) bench's empty_dialog, a QApplication with one empty QDialog titled "Empty";
#   (b) quillarbor with a warm cache on the Moby thesaurus of the build;
#   (c) quillarbor with a warm cache on a thesaurus of one record (built here with
#       `quillarbor-cli build` from a one-line text);
#   (d) when Debian's German thesaurus is installed (mythes-de), quillarbor with a warm
#       cache on it, opened as it is (`--data th_de_DE_v2.dat`): 109,107 roots to Moby's
#       30,259;
# each once a round in turn (each round starting one further along), after 3 untimed rounds,
# and ends each with SIGTERM once its window is mapped. Prints the median, p10 and p90 of
# each and the ratios of the medians: b/a, target at most 1.60; c/a without a target (what
# the window's own start costs, apart from the data), and d/b, target 0.8 to 1.2.
#
# The programs and the data are copied into a scratch folder first (the build may be rebuilt
# meanwhile) and the data left to settle for a few seconds before the caches are written
# (IDENTITY_SETTLED in termdb/file_identity.h), so that no timed run writes a cache again;
# the script checks that the cache files are the same after the timed runs as before them.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/bench/bench_setup.sh"
build=$(cd "${1:-build}" && pwd)
rounds=${2:-51}
bench_needs window_bench "$build/quillarbor" "$build/quillarbor-cli" "$build/termData.lzma"
if [ ! -x "$build/bench/empty_dialog" ]; then
  echo "window_bench: needs $build/bench/empty_dialog (built with the benchmarks when Qt 6" \
    "Widgets is found: cmake --build $build --target empty_dialog)" >&2
  exit 2
fi
command -v Xvfb >/dev/null || { echo "window_bench: needs Xvfb" >&2; exit 2; }

exec python3 - "$root/scripts" "$root/bench" "$build" "$rounds" <<'EOF'
import os, shutil, subprocess, sys, tempfile

sys.dont_write_bytecode = True
sys.path[:0] = sys.argv[1:3]
from xsession import XSession
from window_timing import (cache_files, rotated, settle, snapshot, spread, to_window,
                           wait_for_cache)

build, rounds = sys.argv[3], int(sys.argv[4])
scratch = tempfile.mkdtemp(prefix="quillarbor-bench-")
try:
    # Nothing here may use the user's own cache folder.
    os.environ["XDG_CACHE_HOME"] = os.path.join(scratch, "cache")
    program, cli, dialog = snapshot(
        os.path.join(scratch, "bin"), os.path.join(build, "quillarbor"),
        os.path.join(build, "quillarbor-cli"), os.path.join(build, "bench", "empty_dialog"))
    # quillarbor reads termData.lzma from the folder it is started in.
    folders = {name: os.path.join(scratch, name) for name in ("moby", "one")}
    for folder in folders.values():
        os.mkdir(folder)
    shutil.copy2(os.path.join(build, "termData.lzma"), folders["moby"])
    text = os.path.join(scratch, "one.txt")
    with open(text, "w") as f:
        f.write("happy,glad,content\n")
    subprocess.run([cli, "build", text, os.path.join(folders["one"], "termData.lzma")],
                   check=True, stdout=subprocess.DEVNULL)
    settle(*(os.path.join(folder, "termData.lzma") for folder in folders.values()))
    # Each data file's cache in a folder of its own, so that the script can tell them apart.
    homes = {name: os.path.join(scratch, "cache-" + name) for name in folders}
    german = "/usr/share/mythes/th_de_DE_v2.dat"
    if os.path.isfile(german):
        homes["german"] = os.path.join(scratch, "cache-german")
    os.environ.pop("QUILLARBOR_NO_CACHE", None)

    with XSession() as x:
        def window(name, warm_up):
            # The window writes a new cache beside itself: in the untimed rounds it is let
            # finish before the program is ended.
            command = [program, "--data", german] if name == "german" else [program]
            return to_window(x, command, "Quillarbor", folders.get(name, scratch),
                             x.env(XDG_CACHE_HOME=homes[name]),
                             (lambda t0: wait_for_cache(homes[name], t0)) if warm_up else None)[0]

        runs = {
            "empty": lambda warm_up: to_window(x, [dialog], "Empty", env=x.env())[0],
            "moby": lambda warm_up: window("moby", warm_up),
            "one": lambda warm_up: window("one", warm_up),
        }
        if "german" in homes:
            runs["german"] = lambda warm_up: window("german", warm_up)
        samples = {name: [] for name in runs}
        for r in range(-3, rounds):  # the first rounds write the caches and are not counted
            if r == 0:
                before = {name: cache_files(home) for name, home in homes.items()}
            for name in rotated(list(runs), max(r, 0)):
                seconds = runs[name](r < 0)
                if r >= 0:
                    samples[name].append(seconds)
        after = {name: cache_files(home) for name, home in homes.items()}
finally:
    shutil.rmtree(scratch, ignore_errors=True)

stats = {name: [1000 * v for v in spread(values)] for name, values in samples.items()}
moby_ratio = stats["moby"][0] / stats["empty"][0]
one_ratio = stats["one"][0] / stats["empty"][0]
moby_ok = moby_ratio <= 1.60
warm_ok = before == after and all(len(files) == 1 for files in before.values())
german_ratio = stats["german"][0] / stats["moby"][0] if "german" in stats else None
german_ok = german_ratio is None or 0.8 <= german_ratio <= 1.2


def row(label, name):
    m, p10, p90 = stats[name]
    print(f"  {label:<42} {m:7.1f} ms {p10:7.1f} ms {p90:7.1f} ms")


print(f"start to window mapped on a private Xvfb, {rounds} rounds in turn, after 3 untimed")
print(f"  {'':<42} {'median':>10} {'p10':>10} {'p90':>10}")
row("(a) empty Qt 6 dialog (the floor)", "empty")
row("(b) quillarbor, warm cache, Moby", "moby")
row("(c) quillarbor, warm cache, one record", "one")
if german_ratio is not None:
    row("(d) quillarbor, warm cache, German .dat", "german")
print(f"  {'ratio b/a':<42} {moby_ratio:7.3f}      target <= 1.60  "
      f"{'PASS' if moby_ok else 'FAIL'}")
print(f"  {'ratio c/a':<42} {one_ratio:7.3f}      (the window's own start; no target)")
if german_ratio is None:
    print("  (d) left out: no /usr/share/mythes/th_de_DE_v2.dat (sudo apt install mythes-de)")
else:
    print(f"  {'ratio d/b':<42} {german_ratio:7.3f}      target 0.8 to 1.2  "
          f"{'PASS' if german_ok else 'FAIL'}")
if warm_ok:
    print("  both cache files were the same after the timed runs as before them")
else:
    print(f"  FAIL: the cache files changed during the timed runs ({before} -> {after})")
sys.exit(0 if moby_ok and warm_ok and german_ok else 1)
EOF
