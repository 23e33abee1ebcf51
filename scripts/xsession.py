"""A private X server for running the real program: Xvfb on a free display, and a watcher that
logs every top-level window the server maps, unmaps or destroys, with the time it happened.

Used by the end-to-end tests (tests/e2e) and the window benchmarks (bench/startup_bench.sh, bench/window_bench.sh).
Only the standard library is used: the watcher speaks the few X11 requests it needs itself
over the server's local socket, so that it sees each MapNotify as the server sends it instead
of polling for windows.

    with XSession() as x:                  # raises Unavailable when Xvfb is not installed
        proc = subprocess.Popen([...], env=x.env())
        win = x.wait_for_map("Quillarbor", timeout=20)
        x.xdotool("key", "--window", str(win.id), "Escape")
"""

import collections
import os
import select
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time

# X11 core protocol numbers used here.
_CHANGE_WINDOW_ATTRIBUTES, _GET_GEOMETRY, _INTERN_ATOM, _GET_PROPERTY = 2, 14, 16, 20
_CW_EVENT_MASK, _SUBSTRUCTURE_NOTIFY = 0x800, 0x80000
_CREATE_NOTIFY, _DESTROY_NOTIFY, _UNMAP_NOTIFY, _MAP_NOTIFY, _CONFIGURE_NOTIFY = 16, 17, 18, 19, 22
_ATOM_STRING, _ATOM_WM_NAME, _ATOM_WM_CLASS = 31, 39, 67


class Unavailable(Exception):
    """Xvfb is missing or would not start; a test skips on this."""


# A top-level window at the moment of an event. kind is "map", "unmap" or "destroy"; name and
# wm_class are read when the window is mapped ("" when it has none).
Event = collections.namedtuple("Event", "time kind id name wm_class width height")


class _Connection:
    """One X client connection on the local socket of display number n, without authorisation
    (the server is ours and started without an authority file)."""

    def __init__(self, n):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(f"/tmp/.X11-unix/X{n}")
        self.sock.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
        head = self._read(8)
        extra = self._read(struct.unpack_from("<H", head, 6)[0] * 4)
        if head[0] != 1:
            raise Unavailable("the X server refused the connection: " +
                              extra.decode("latin-1", "replace").strip("\0 "))
        vendor_length, = struct.unpack_from("<H", extra, 16)
        formats = extra[21]
        screen = 32 + (vendor_length + 3) // 4 * 4 + 8 * formats
        self.root, = struct.unpack_from("<I", extra, screen)
        self.pending = collections.deque()  # events read while waiting for a reply

    def _read(self, count):
        data = b""
        while len(data) < count:
            chunk = self.sock.recv(count - len(data))
            if not chunk:
                raise EOFError("X server closed the connection")
            data += chunk
        return data

    def _packet(self):
        packet = self._read(32)
        if packet[0] == 1:  # a reply may carry more data after its first 32 bytes
            packet += self._read(struct.unpack_from("<I", packet, 4)[0] * 4)
        return packet

    def send(self, data):
        self.sock.sendall(data + b"\0" * (-len(data) % 4))

    def request(self, data):
        """Sends one request that has a reply and returns the reply, or None on an X error.
        Events that arrive meanwhile are kept for next_event."""
        self.send(data)
        while True:
            packet = self._packet()
            if packet[0] in (0, 1):
                return packet if packet[0] == 1 else None
            self.pending.append(packet)

    def next_event(self):
        if self.pending:
            return self.pending.popleft()
        while True:
            packet = self._packet()
            if packet[0] > 1:
                return packet

    def select_substructure(self, window):
        self.send(struct.pack("<BxHIII", _CHANGE_WINDOW_ATTRIBUTES, 4, window, _CW_EVENT_MASK,
                              _SUBSTRUCTURE_NOTIFY))

    def intern_atom(self, name):
        raw = name.encode()
        reply = self.request(struct.pack("<BxHHxx", _INTERN_ATOM, 2 + (len(raw) + 3) // 4,
                                         len(raw)) + raw)
        return struct.unpack_from("<I", reply, 8)[0] if reply else 0

    def property(self, window, atom):
        reply = self.request(struct.pack("<BxHIIIII", _GET_PROPERTY, 6, window, atom, 0, 0, 4096))
        if not reply or reply[1] != 8:
            return b""
        length, = struct.unpack_from("<I", reply, 16)
        return reply[32:32 + length]

    def size(self, window):
        reply = self.request(struct.pack("<BxHI", _GET_GEOMETRY, 2, window))
        return struct.unpack_from("<HH", reply, 16) if reply else (0, 0)


class XSession:
    """Xvfb on a free display number, stopped again on exit from the with block. events holds
    every top-level map, unmap and destroy since the start, in order."""

    def __init__(self, width=1280, height=800):
        self.geometry = f"{width}x{height}x24"
        self.events = []
        self._changed = threading.Condition()
        self._server = None
        self._runtime_dir = None

    def __enter__(self):
        if not shutil.which("Xvfb"):
            raise Unavailable("Xvfb is not installed")
        self._runtime_dir = tempfile.mkdtemp(prefix="quillarbor-xdg-")
        self._log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        try:
            self._server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.geometry,
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=self._log,
                stderr=self._log)
            os.close(write_end)
            number = b""
            deadline = time.monotonic() + 20
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise Unavailable("Xvfb did not start: " + self.server_log())
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise Unavailable("Xvfb did not start: " + self.server_log())
                number += chunk
        except BaseException:
            self.__exit__(None, None, None)
            raise
        finally:
            os.close(read_end)
        self.display = ":" + number.decode().strip()
        self._conn = _Connection(int(number))
        # A second connection answers the watcher's questions about a window at once.
        self._query = _Connection(int(number))
        self._net_wm_name = self._query.intern_atom("_NET_WM_NAME")
        self._conn.select_substructure(self._conn.root)
        self._conn.size(self._conn.root)  # a round trip: the selection is in force from here
        threading.Thread(target=self._watch, daemon=True).start()
        return self

    def __exit__(self, *exc):
        if self._server and self._server.poll() is None:
            self._server.terminate()
            try:
                self._server.wait(10)
            except subprocess.TimeoutExpired:
                self._server.kill()
                self._server.wait()
        if self._runtime_dir:
            shutil.rmtree(self._runtime_dir, ignore_errors=True)
        return False

    def server_log(self):
        self._log.seek(0)
        return self._log.read().decode(errors="replace").strip()[-2000:]

    def env(self, **extra):
        """The environment for a program on this display, with Qt on X11 rather than the
        offscreen platform the widget tests use. The user's settings and own thesauri are
        empty folders of the session's, so that no program under test reads or writes the
        user's own; a case that needs others passes them in extra. The runtime folder is the
        session's too: the window's hand-over socket is named by the display, and a display
        number freed by one session is soon another's, so a folder shared between sessions
        would hand one session's leftover socket to the next."""
        env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
        env.pop("WAYLAND_DISPLAY", None)
        env["XDG_RUNTIME_DIR"] = self._runtime_dir
        for name, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data")):
            env[name] = os.path.join(self._runtime_dir, folder)
            os.makedirs(env[name], exist_ok=True)
        env.update(extra)
        return env

    def _watch(self):
        sizes = {}
        try:
            while True:
                packet = self._conn.next_event()
                now = time.monotonic()
                if packet[0] & 0x80:  # sent by a client (ICCCM withdraw), not by the server
                    continue
                code = packet[0]
                window, = struct.unpack_from("<I", packet, 8)
                if code == _CREATE_NOTIFY:
                    if not packet[22]:  # override-redirect windows are menus and tips
                        sizes[window] = struct.unpack_from("<HH", packet, 16)
                    continue
                if code == _CONFIGURE_NOTIFY:
                    if window in sizes:
                        sizes[window] = struct.unpack_from("<HH", packet, 20)
                    continue
                if window not in sizes:
                    continue
                if code == _MAP_NOTIFY:
                    name = (self._query.property(window, self._net_wm_name) or
                            self._query.property(window, _ATOM_WM_NAME))
                    wm_class = self._query.property(window, _ATOM_WM_CLASS)
                    event = Event(now, "map", window, name.decode(errors="replace"),
                                  tuple(wm_class.decode(errors="replace").split("\0")[:2]),
                                  *sizes[window])
                elif code in (_UNMAP_NOTIFY, _DESTROY_NOTIFY):
                    kind = "unmap" if code == _UNMAP_NOTIFY else "destroy"
                    event = Event(now, kind, window, "", (), *sizes[window])
                    if code == _DESTROY_NOTIFY:
                        del sizes[window]
                else:
                    continue
                with self._changed:
                    self.events.append(event)
                    self._changed.notify_all()
        except (EOFError, OSError):
            with self._changed:
                self._changed.notify_all()

    def mapped(self):
        """The map events so far."""
        with self._changed:
            return [e for e in self.events if e.kind == "map"]

    def wait_for(self, predicate, timeout):
        """The first event that satisfies predicate, waiting up to timeout seconds; None if
        none came."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                for event in self.events:
                    if predicate(event):
                        return event
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self._changed.wait(left)

    def wait_for_map(self, name, timeout):
        return self.wait_for(lambda e: e.kind == "map" and e.name == name, timeout)

    def is_mapped(self, window):
        with self._changed:
            kinds = [e.kind for e in self.events if e.id == window]
        return bool(kinds) and kinds[-1] == "map"

    def xdotool(self, *args, timeout=10):
        return subprocess.run(["xdotool", *args], env=self.env(), capture_output=True,
                              text=True, timeout=timeout)

    def press(self, window, *keys):
        """Gives window the keyboard focus and types keys through XTEST, as a keyboard would."""
        self.xdotool("windowfocus", "--sync", str(window))
        return self.xdotool("key", "--clearmodifiers", *keys)

    def screenshot(self, window, path):
        """Saves the window's picture as a PNG; True if ImageMagick's import managed it."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        done = subprocess.run(["import", "-window", str(window), "PNG24:" + path],
                              env=self.env(), capture_output=True, timeout=30)
        return done.returncode == 0 and os.path.exists(path)
