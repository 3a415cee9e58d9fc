"""Drives the real program on its own X display, as a person would.

Each Session starts a private Xvfb display with a window manager (openbox: without one X gives
new windows no keyboard focus and close requests go nowhere), a private session bus for the
accessibility bus, and fresh per-user settings and runtime folders, so tests never share state.
Every wait is bounded and polls for the thing a person would see; a wait that runs out, and a
reader of the screen that dies, fails the test.
"""

import json
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

# How long one helper command (xdotool, xprop, wmctrl, ...) may take.
COMMAND_SECONDS = 20
# How long one reading of the accessibility bus may take.
READ_SECONDS = 30


class Timeout(AssertionError):
    pass


class ReaderFailed(AssertionError):
    """The accessibility reader died or answered something that is not a reading."""


def wait_until(what, predicate, timeout=20.0, interval=0.05):
    """Polls `predicate` until it returns something truthy; fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def start_xvfb(processes, screen):
    """Starts a private Xvfb screen (`screen` as WxHxDEPTH), adds it to `processes` for the
    tear-down, and returns its display name; fails if it gives no display number in time."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    processes.append(xvfb)
    number = b""
    deadline = time.monotonic() + COMMAND_SECONDS
    try:
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                raise Timeout("Xvfb gave no display number within %d s" % COMMAND_SECONDS)
            chunk = os.read(read_fd, 64)
            if not chunk:
                raise RuntimeError("Xvfb did not start (exit status %s)" % xvfb.poll())
            number += chunk
    finally:
        os.close(read_fd)
    return ":" + number.decode().strip()


def tear_down(programs, helper, processes, bus_pid, folders):
    """Ends a session: kills the program's processes, closes the pipes of the helper that read
    them (one that died leaves a broken pipe behind), ends the session's own processes, last
    started first, and its session bus, and removes its folders."""
    for program in programs:
        if program.poll() is None:
            program.kill()
            program.wait(timeout=10)
    if helper is not None:
        for pipe in (helper.stdin, helper.stdout):
            try:
                pipe.close()
            except OSError:
                pass
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=5)
    if bus_pid:
        try:
            os.kill(bus_pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    for folder in folders:
        shutil.rmtree(folder, ignore_errors=True)


class Session:
    def __init__(self, binary, artefacts=None, accessibility=False):
        self.binary = binary
        self.artefacts = artefacts
        self.accessibility = accessibility
        self.home = tempfile.mkdtemp(prefix="lindenmere-e2e-")
        self.processes = []
        self.programs = []
        self.reader = None
        self.reader_log = None
        self.reader_buffer = b""

    # -- set-up and tear-down -------------------------------------------------------------
    def __enter__(self):
        self.config = os.path.join(self.home, "config")
        # The per-user runtime folder lives in memory on a desktop (/run/user/N); so here.
        shm = "/dev/shm" if os.path.isdir("/dev/shm") else None
        self.runtime = tempfile.mkdtemp(prefix="lindenmere-runtime-", dir=shm)
        os.makedirs(self.config)
        self.display = start_xvfb(self.processes, "1280x1024x24")
        self.env = dict(os.environ)
        for key in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SESSION_MANAGER"):
            self.env.pop(key, None)
        self.env.update({
            "DISPLAY": self.display,
            "XDG_CONFIG_HOME": self.config,
            "XDG_RUNTIME_DIR": self.runtime,
            "HOME": self.home,
            "QT_QPA_PLATFORM": "xcb",
            "NO_AT_BRIDGE": "1",
        })
        if self.accessibility:
            bus = self.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                            "--print-pid=1"], check=True).stdout.split()
            self.env["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
            self.bus_pid = int(bus[1])
            self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            self.env.pop("NO_AT_BRIDGE", None)
        else:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
            self.bus_pid = None
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(wm)
        wait_until("the window manager", lambda: self._wm_running(), timeout=15)
        return self

    def _wm_running(self):
        props = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])
        return "window id" in props.stdout

    def __exit__(self, *exc):
        tear_down(self.programs, self.reader, self.processes, self.bus_pid,
                  (self.home, self.runtime))
        return False

    # -- the program ------------------------------------------------------------------------
    def start(self):
        log = open(os.path.join(self.home, "program-%d.log" % len(self.programs)), "wb")
        with log:
            program = subprocess.Popen([self.binary], env=self.env, stdout=log,
                                       stderr=subprocess.STDOUT)
        self.programs.append(program)
        return program

    # -- X helpers -------------------------------------------------------------------------
    def run(self, args, check=False, timeout=COMMAND_SECONDS):
        """Runs a helper command on the session's display; fails if it hangs."""
        try:
            return subprocess.run(args, env=self.env, capture_output=True, text=True,
                                  check=check, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Timeout("%s did not end within %d s" % (" ".join(args), timeout)) from None

    def xdotool_out(self, *args, check=True):
        result = self.run(["xdotool", *args])
        if check and result.returncode != 0:
            raise RuntimeError("xdotool %s failed with status %d: %s" % (
                " ".join(args), result.returncode, result.stderr.strip()))
        return result.stdout.strip()

    def windows(self, pid=None, name=None):
        """Ids of the mapped (visible) windows, optionally of one process or with a title."""
        args = ["search", "--all", "--onlyvisible"]
        if pid is not None:
            args += ["--pid", str(pid)]
        args += ["--name", name if name else "."]
        # A window that disappears while xdotool walks the tree makes the whole search fail;
        # ask again rather than report no windows. (A search that finds nothing ends with
        # status 1 and says nothing.)
        for _ in range(20):
            result = self.run(["xdotool", *args])
            if result.returncode == 0 or (result.returncode == 1 and not result.stderr):
                return [w for w in result.stdout.split() if w]
            time.sleep(0.05)
        raise RuntimeError("xdotool %s kept failing: %s" % (" ".join(args), result.stderr))

    def title(self, window):
        return self.xdotool_out("getwindowname", window)

    def titles(self, pid=None):
        return sorted(self.title(w) for w in self.windows(pid=pid))

    def wait_window(self, name, pid=None, timeout=20):
        return wait_until("a window titled %r" % name,
                          lambda: self.windows(pid=pid, name="^%s$" % name), timeout)[0]

    def wait_no_window(self, pid=None, timeout=20):
        wait_until("no window left", lambda: not self.windows(pid=pid), timeout)

    def activate(self, window):
        self.xdotool_out("windowactivate", "--sync", window, check=False)
        wait_until("window %s to be active" % window,
                   lambda: self.xdotool_out("getactivewindow", check=False) == window, 10)

    def key(self, *keys, window=None):
        if window:
            self.activate(window)
        self.xdotool_out("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool_out("type", "--delay", "20", text)

    def click(self, window, x, y):
        self.activate(window)
        self.xdotool_out("mousemove", "--window", window, str(x), str(y))
        self.xdotool_out("click", "1")

    def close_window(self, window):
        """Asks the window to close the way its close box does: the window manager is asked to
        close it (_NET_CLOSE_WINDOW) and sends the window WM_DELETE_WINDOW."""
        self.run(["wmctrl", "-i", "-c", window])

    def _size_or_none(self, window):
        result = self.run(["xdotool", "getwindowgeometry", "--shell", window])
        values = dict(line.split("=", 1) for line in result.stdout.splitlines() if "=" in line)
        if result.returncode != 0 or "WIDTH" not in values or "HEIGHT" not in values:
            return None
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def size(self, window):
        """The window's width and height in pixels."""
        size = self._size_or_none(window)
        if size is None:
            raise RuntimeError("the size of window %s cannot be read" % window)
        return size

    def windows_of_width(self, pid, width, name="Lindenmere v1.10"):
        found = []
        for window in self.windows(pid=pid, name="^%s$" % name):
            size = self._size_or_none(window)
            if size is None:
                if window in self.windows(pid=pid, name="^%s$" % name):
                    raise RuntimeError("the size of window %s cannot be read" % window)
                continue  # it was unmapped while it was measured
            if size[0] == width:
                found.append(window)
        return found

    def window_of_width(self, pid, width, name="Lindenmere v1.10", timeout=20):
        """Waits for a mapped window of the process with that title and client width (the
        program's windows share one title and differ in size)."""
        return wait_until("a window %d pixels wide titled %r" % (width, name),
                          lambda: next(iter(self.windows_of_width(pid, width, name)), None),
                          timeout)

    # -- the accessibility bus -------------------------------------------------------------
    def _reader_died(self, what):
        self.reader.wait(timeout=10)
        said = ""
        if self.reader_log and os.path.exists(self.reader_log):
            with open(self.reader_log, errors="replace") as f:
                said = f.read().strip()
        raise ReaderFailed("the accessibility reader %s (exit status %s): %s" % (
            what, self.reader.returncode, said or "it said nothing"))

    def read_screen(self):
        """One reading of the accessibility bus: {"applications", "windows", "unreadable",
        "entries"} as atspi_dump.py describes. An empty "windows" is a true answer (no window
        of the program is showing); a reader that dies, hangs or answers garbage fails."""
        if self.reader is None:
            self.reader_log = os.path.join(self.home, "atspi-reader.log")
            with open(self.reader_log, "wb") as log:
                self.reader = subprocess.Popen(
                    ["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "atspi_dump.py"),
                     "Lindenmere", "--serve"], env=self.env, stdin=subprocess.PIPE,
                    stdout=subprocess.PIPE, stderr=log)
            self.processes.append(self.reader)
        elif self.reader.poll() is not None:
            self._reader_died("had died before this reading")
        try:
            self.reader.stdin.write(b"\n")
            self.reader.stdin.flush()
        except BrokenPipeError:
            self._reader_died("died")
        deadline = time.monotonic() + READ_SECONDS
        out = self.reader.stdout.fileno()
        while b"\n" not in self.reader_buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([out], [], [], left)[0]:
                self.reader.kill()
                raise Timeout("the accessibility reader gave no reading within %d s"
                              % READ_SECONDS)
            chunk = os.read(out, 1 << 16)
            if not chunk:
                self._reader_died("died")
            self.reader_buffer += chunk
        line, _, self.reader_buffer = self.reader_buffer.partition(b"\n")
        try:
            reading = json.loads(line)
            if not isinstance(reading, dict) or not all(
                    isinstance(reading.get(key), kind) for key, kind in (
                        ("applications", int), ("windows", list), ("unreadable", int),
                        ("entries", list))):
                raise ValueError("not a reading")
        except ValueError:
            raise ReaderFailed("the accessibility reader answered garbage: %r" % line[:200])
        return reading

    def shown_windows(self):
        """The program's showing windows as the accessibility bus lists them, possibly none:
        for a check that no window (or no such window) is showing."""
        return self.read_screen()["windows"]

    def shown(self, timeout=10):
        """Everything the program's windows show, read through the accessibility bus: the first
        whole reading (no object vanished while it was read) of at least one window. Fails if
        there is none within `timeout` seconds, so a check that some text is not shown can
        never pass on a reading of nothing."""
        deadline = time.monotonic() + timeout
        while True:
            reading = self.read_screen()
            if reading["windows"] and not reading["unreadable"]:
                return reading["entries"]
            if time.monotonic() > deadline:
                raise Timeout(
                    "the accessibility reader read no whole window of the program within %.0f s "
                    "(applications: %d, windows: %d, objects that could not be read: %d)" % (
                        timeout, reading["applications"], len(reading["windows"]),
                        reading["unreadable"]))
            time.sleep(0.1)

    def shown_texts(self):
        texts = []
        for entry in self.shown():
            texts.append(entry["name"])
            if "text" in entry:
                texts.append(entry["text"])
        return texts

    def focused(self):
        """Name and description of the control with the keyboard focus (a drop-down list's
        name is its current entry; what it is for is in its description)."""
        entry = next((e for e in self.shown() if e.get("focused")), None)
        return (entry["name"], entry.get("description", "")) if entry else None

    def focus(self, name, limit=25):
        """Moves the keyboard focus with Tab to the control that says it is `name`."""
        for _ in range(limit):
            if name in (self.focused() or ()):
                return
            self.xdotool_out("key", "--clearmodifiers", "Tab")
        raise AssertionError("Tab never reached %r (focus is on %r)" % (name, self.focused()))

    def wait_contained(self, text, timeout=20):
        """Waits until some shown text (a label, a text box's whole contents) contains `text`."""
        return wait_until("%r to be shown" % text,
                          lambda: any(text in t for t in self.shown_texts()), timeout)

    def wait_shown(self, text, timeout=20):
        return wait_until("%r to be shown" % text, lambda: text in self.shown_texts(), timeout)

    def screenshot(self, name, window=None):
        if not self.artefacts:
            return None
        os.makedirs(self.artefacts, exist_ok=True)
        path = os.path.join(self.artefacts, name + ".png")
        target = window if window else "root"
        self.run(["import", "-display", self.display, "-window", target, path])
        return path
