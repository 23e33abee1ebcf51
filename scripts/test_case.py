"""What the Python test scripts share: the exit statuses ctest reads (0 pass, 1 fail, 77 skip),
the exceptions that end a case, running one case to its status, and the check that a program
started as a desktop entry says opens its window and ends on Escape."""

import argparse
import os
import shutil
import subprocess
import tempfile

from xsession import Unavailable, XSession

SKIP = 77


class Failure(Exception):
    """A check did not hold: the case fails."""


class Skipped(Exception):
    """Something the case needs is missing: the case is skipped."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def require_tools(*tools):
    """Skips the case unless every tool is on PATH."""
    for tool in tools:
        if not shutil.which(tool):
            raise Skipped(f"{tool} is not installed")


def run_tool(*command, timeout=60, **kw):
    """Runs command with its text output captured; skips the case when the tool is missing."""
    require_tools(command[0])
    return subprocess.run(command, capture_output=True, text=True, timeout=timeout, **kw)


def run_case(name, case, *args):
    """Runs case(*args), prints how it ended and returns the exit status for ctest. A missing
    tool or X server skips the case. The programs a case starts keep their cache in a scratch
    folder of the case's own, never in the user's."""
    cache_home = tempfile.mkdtemp(prefix="quillarbor-cache-")
    os.environ["XDG_CACHE_HOME"] = cache_home
    try:
        case(*args)
    except (Skipped, Unavailable) as reason:
        print(f"SKIP: {reason}")
        return SKIP
    except Failure as failure:
        print(f"FAIL {name}: {failure}")
        return 1
    finally:
        shutil.rmtree(cache_home, ignore_errors=True)
    print(f"PASS {name}")
    return 0


def x_case_main(cases, tools, options=()):
    """The main of a script whose cases each take an X session of their own and the parsed
    arguments: CASE --program --cli --artifacts and the optional options (argparse names).
    Skips unless every tool is on PATH; returns the exit status for ctest."""
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=cases)
    parser.add_argument("--program", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--artifacts", required=True)
    for option in options:
        parser.add_argument(option)
    args = parser.parse_args()

    def run():
        require_tools(*tools)
        os.makedirs(args.artifacts, exist_ok=True)
        with XSession() as x:
            cases[args.case](x, args)

    return run_case(args.case, run)


def check_starts_and_escapes(x, program, folder, title, timeout):
    """Starts program in folder on the display of XSession x, checks that a window titled title
    appears within timeout seconds, presses Escape in it and checks that the program then ends
    with status 0 (only the main dialog does: Escape on the load-failure box gives 1)."""
    output = tempfile.TemporaryFile()
    proc = subprocess.Popen([program], cwd=folder, env=x.env(), stdin=subprocess.DEVNULL,
                            stdout=output, stderr=subprocess.STDOUT)
    try:
        window = x.wait_for_map(title, timeout)
        output.seek(0)
        check(window is not None,
              f"no window titled {title!r} within {timeout} s; exit status {proc.poll()}; "
              f"output:\n{output.read().decode(errors='replace')}")
        x.press(window.id, "Escape")
        check(proc.wait(10) == 0, f"exit status {proc.returncode} after Escape")
    finally:
        if proc.poll() is None:
            proc.kill()
        proc.wait()
