"""One start of a program under test on a private X server, in a working directory of its own.
Its output goes to a file, so that it never blocks on a pipe; the X watcher's log tells which
windows it mapped since it started."""

import shutil
import subprocess
import tempfile
import time

from test_case import Failure


def describe(events):
    """The mapped windows as lines for a failure message."""
    return "\n".join(f"  {e.kind:7} 0x{e.id:x} {e.name!r} {e.width}x{e.height} {e.wm_class}"
                     for e in events) or "  (none)"


class ProgramRun:
    """A subclass fills the working directory (self.cwd) and then calls start. START_TIMEOUT
    and EXIT_TIMEOUT are the seconds wait_for and wait_for_exit give by default."""

    START_TIMEOUT = 30  # generous for sanitizer builds
    EXIT_TIMEOUT = 10

    def __init__(self, x, cwd_prefix):
        self.x, self.started = x, time.monotonic()
        self.cwd = tempfile.mkdtemp(prefix=cwd_prefix)
        self.output = tempfile.TemporaryFile()
        self.proc = None

    def start(self, command, env):
        self.proc = subprocess.Popen(command, cwd=self.cwd, env=env, stdin=subprocess.DEVNULL,
                                     stdout=self.output, stderr=subprocess.STDOUT)

    def windows(self):
        """Every map and unmap the watcher saw since the start."""
        return [e for e in self.x.mapped() if e.time >= self.started]

    def printed(self):
        """The end of what the program wrote to its output."""
        self.output.seek(0)
        return self.output.read().decode(errors="replace")[-4000:]

    def ended(self):
        """A note on how the program ended, for a failure message; '' while it runs."""
        if self.proc.poll() is None:
            return ""
        return f"exit status {self.proc.returncode}; output:\n{self.printed()}"

    def wait_for(self, title, after=None, timeout=None):
        """The first window titled title mapped since after (the start by default)."""
        since = self.started if after is None else after
        timeout = self.START_TIMEOUT if timeout is None else timeout
        window = self.x.wait_for(lambda e: e.kind == "map" and e.name == title and
                                 e.time >= since, timeout)
        if window is None:
            raise Failure(f"no window titled {title!r} within {timeout} s; windows:\n"
                          f"{describe(self.windows())}\n{self.ended() or 'still running'}")
        return window

    def wait_for_exit(self, timeout=None):
        timeout = self.EXIT_TIMEOUT if timeout is None else timeout
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program was still running {timeout} s later") from None

    def close(self):
        if self.proc is not None:
            if self.proc.poll() is None:
                self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.cwd, ignore_errors=True)
