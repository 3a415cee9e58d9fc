"""Drives the real program on its own X display, as a person would.

Each Session starts a private Xvfb display with a window manager (openbox: without one X gives
new windows no keyboard focus and close requests go nowhere), a private session bus for the
accessibility bus, and fresh per-user settings and runtime folders, so tests never share state.
Every wait is bounded and polls for the thing a person would see; a wait that runs out, and a
reader of the screen that dies, fails the test. What each of a session's own processes writes on
its standard error is kept (in the artefacts folder when there is one), and a set-up that fails
shows the last lines of each.
"""

import itertools
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

# How long one helper command (xdotool, xprop, wmctrl, ...) may take.
COMMAND_SECONDS = 20
# How long a session's own pieces may take to come up (the display, the bus, the window manager
# or the compositor): sized for a two-core machine that is busy building or installing, where a
# start that takes a second when the machine is quiet has been seen to take over 15.
SETUP_SECONDS = 60
# How long a wait for a window or a text of the program lasts by default, first windows included.
WINDOW_SECONDS = 30
# How long one reading of the accessibility bus may take.
READ_SECONDS = 30


# How many lines of each process's error output a failed set-up shows.
SETUP_LOG_LINES = 15


class Timeout(AssertionError):
    pass


class SetupFailed(AssertionError):
    """A session's display, bus, window manager or compositor did not come up."""


def tail_of(path, lines=SETUP_LOG_LINES):
    """The last `lines` lines of a log, or a word that it is empty or missing."""
    try:
        with open(path, "rb") as f:
            text = f.read()[-16384:].decode(errors="replace")
    except OSError as error:
        return "(no log: %s)" % error.strerror
    kept = text.rstrip("\n").splitlines()[-lines:]
    return "\n".join("    " + line for line in kept) if kept else "    (nothing)"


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


def run_command(args, env, check=False, timeout=COMMAND_SECONDS, cwd=None):
    """Runs a helper command in the session's environment; fails if it hangs."""
    try:
        return subprocess.run(args, env=env, capture_output=True, text=True, check=check,
                              timeout=timeout, cwd=cwd)
    except subprocess.TimeoutExpired:
        raise Timeout("%s did not end within %d s" % (" ".join(args), timeout)) from None


def read_line(process, buffer, seconds, who, answer, ended=None):
    """The next line `process` (`who`) writes on its standard output after what is in
    `buffer`, as (line, what came after it). Kills the process and fails when no whole line
    (its `answer`) comes within `seconds`; when the process closes its output first, calls
    `ended` (which fails in its own words) or fails."""
    deadline = time.monotonic() + seconds
    out = process.stdout.fileno()
    while b"\n" not in buffer:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([out], [], [], left)[0]:
            process.kill()
            raise Timeout("%s gave no %s within %d s" % (who, answer, seconds))
        chunk = os.read(out, 1 << 16)
        if not chunk:
            if ended:
                ended()
            raise ReaderFailed("%s ended without an answer (status %s)" % (
                who, process.wait(timeout=10)))
        buffer += chunk
    line, _, rest = buffer.partition(b"\n")
    return line, rest


class LineHelper:
    """A helper process on the session's bus that answers each line it is given with one line
    (the accessibility reader, the Wayland session's driver). It fails the test loudly when it
    dies, hangs or closes its output; it never answers nothing."""

    def __init__(self, who, asked, answer, args, env, log, seconds):
        self.who = who          # "the accessibility reader"
        self.asked = asked      # what one line asks for: "reading", "request"
        self.answer = answer    # what it answers: "reading", "answer"
        self.log = log
        self.seconds = seconds
        self.buffer = b""
        self.used = False
        with open(log, "wb") as f:
            self.process = subprocess.Popen(["/usr/bin/python3", *args], env=env,
                                            stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                            stderr=f)

    def died(self, what):
        self.process.wait(timeout=10)
        said = ""
        if os.path.exists(self.log):
            with open(self.log, errors="replace") as f:
                said = f.read().strip()
        raise ReaderFailed("%s %s (exit status %s): %s" % (
            self.who, what, self.process.returncode, said or "it said nothing"))

    def ask(self, line):
        """Sends `line` (bytes, without its end) and returns the answering line."""
        if self.used and self.process.poll() is not None:
            self.died("had died before this " + self.asked)
        self.used = True
        try:
            self.process.stdin.write(line + b"\n")
            self.process.stdin.flush()
        except BrokenPipeError:
            self.died("died")
        answer, self.buffer = read_line(self.process, self.buffer, self.seconds, self.who,
                                        self.answer, lambda: self.died("died"))
        return answer


# Two pairs of people as saved comparisons hold them: 15 June is the Oak, 20 August the Hazel;
# 3 March is the Ash, 30 September the Ivy.
ANNA_AND_BOB = ["ANNA", "15", "June", "1980", "BOB", "20", "August", "1991"]
ZED_AND_YVONNE = ["ZED", "3", "March", "1970", "YVONNE", "30", "September", "1985"]
# The widths of the main window and of the result window, which tell them apart.
MAIN_WIDTH, DISPLAY_WIDTH = 591, 746


def saved_file(path, values):
    """Writes a saved comparison by hand and returns its path: the eight values (name, day,
    month and year, then the partner's), each as Windows-1252 bytes moved up by 71 (a byte
    that would pass 255 is left out), each line ended by CR LF, the last one too."""
    with open(path, "wb") as f:
        for value in values:
            f.write(bytes(b + 71 for b in value.encode("cp1252") if b + 71 <= 255) + b"\r\n")
    return path


def session_bus(env, accessibility, processes, log=os.devnull):
    """Gives the session whose environment is `env` a private session bus, on which the
    program's toolkit always publishes its accessibility tree (the accessibility bus starts on
    it when asked for); without accessibility, no bus and no accessibility bridge at all. The
    bus daemon stays a child of this process, one of the session's `processes`, so that the
    tear-down ends it even when it is slow to say its address. Its error output goes to
    `log`."""
    if not accessibility:
        env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
        env["NO_AT_BRIDGE"] = "1"
        return
    with open(log, "ab") as errors:
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               env=env, stdout=subprocess.PIPE, stderr=errors)
    processes.append(bus)
    address, _ = read_line(bus, b"", SETUP_SECONDS, "the session bus", "address")
    env["DBUS_SESSION_BUS_ADDRESS"] = address.decode().strip()
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    env.pop("NO_AT_BRIDGE", None)


def start_xvfb(processes, screen, log=os.devnull):
    """Starts a private Xvfb screen (`screen` as WxHxDEPTH), adds it to `processes` for the
    tear-down, and returns its display name; fails if it gives no display number in time. Its
    output goes to `log`.

    -noreset: an X server left by its last client resets, and a reset drops every connection
    that is still being set up. A window manager slowed down by a busy machine is then cut off
    before it has greeted the server, whenever a quick client (the check whether it is up)
    comes and goes first, and ends with "Failed to open the display"."""
    read_fd, write_fd = os.pipe()
    with open(log, "ab") as output:
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_fd,), stdout=output, stderr=output)
    os.close(write_fd)
    processes.append(xvfb)
    number = b""
    deadline = time.monotonic() + SETUP_SECONDS
    try:
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                raise Timeout("Xvfb gave no display number within %d s" % SETUP_SECONDS)
            chunk = os.read(read_fd, 64)
            if not chunk:
                raise RuntimeError("Xvfb did not start (exit status %s)" % xvfb.poll())
            number += chunk
    finally:
        os.close(read_fd)
    return ":" + number.decode().strip()


def tear_down(programs, helper, processes, folders):
    """Ends a session: kills the program's processes, closes the pipes of the helper that read
    them (one that died leaves a broken pipe behind), ends the session's own processes (its
    display, bus, window manager or compositor), last started first, and removes its folders.
    A process that will not end keeps none of the others running: the first such failure is
    raised after all the rest."""
    failures = []

    def stop(process, at_once):
        try:
            if process.poll() is not None:
                return
            if at_once:
                process.kill()
                process.wait(timeout=10)
                return
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=5)
        except Exception as failure:
            failures.append(failure)
        finally:
            if process.stdout is not None:
                process.stdout.close()  # the bus's, read for its address

    for program in programs:
        stop(program, at_once=True)
    if helper is not None:
        for pipe in (helper.stdin, helper.stdout):
            try:
                pipe.close()
            except OSError:
                pass
    for process in reversed(processes):
        stop(process, at_once=False)
    for folder in folders:
        if folder:
            shutil.rmtree(folder, ignore_errors=True)
    if failures:
        raise failures[0]


_session_numbers = itertools.count(1)


class BaseSession:
    """What the X and the Wayland sessions share: fresh per-user folders, a record of every
    process a test starts, the error output of the session's own processes, and a tear-down
    that stops each of them also when the set-up fails half way (a `with` block does not end
    what its own set-up started)."""

    HOME_PREFIX = RUNTIME_PREFIX = None  # the names of the session's fresh folders

    def __init__(self, binary, artefacts):
        self.binary = binary
        self.artefacts = artefacts
        self.home = tempfile.mkdtemp(prefix=self.HOME_PREFIX)
        self.runtime = None
        self.processes = []
        self.programs = []
        self.helper = None
        self.logs = {}  # what -> the file that keeps its error output
        # Kept with the artefacts, where they outlive the session; else in its home.
        test = os.path.splitext(os.path.basename(sys.argv[0]))[0] or "session"
        self._log_prefix = "%s-%d-%d" % (test, os.getpid(), next(_session_numbers))
        self._log_folder = (os.path.join(artefacts, "sessions") if artefacts else self.home)
        os.makedirs(self._log_folder, exist_ok=True)

    def log(self, what):
        """The file that keeps the error output of the session's `what` (a word: "xvfb")."""
        path = os.path.join(self._log_folder, "%s-%s.log" % (self._log_prefix, what))
        self.logs[what] = path
        return path

    def __enter__(self):
        try:
            self._start()
        except BaseException as failure:
            # The logs are read once their writers have ended, before the folders go.
            try:
                self._stop_processes()
            finally:
                said = self.logs_said()
                self._remove_folders()
            if not isinstance(failure, Exception):
                raise
            raise SetupFailed("%s\n%s" % (failure, said)) from failure
        return self

    def logs_said(self):
        """The last lines each of the session's processes wrote, as a failure shows them."""
        return "\n".join("%s said (%s):\n%s" % (what, path, tail_of(path))
                          for what, path in self.logs.items())

    def _make_folders(self):
        """The per-user settings folder, and the per-user runtime folder (mode 0700), which
        lives in memory on a desktop (/run/user/N), so here too."""
        self.config = os.path.join(self.home, "config")
        os.makedirs(self.config)
        shm = "/dev/shm" if os.path.isdir("/dev/shm") else None
        self.runtime = tempfile.mkdtemp(prefix=self.RUNTIME_PREFIX, dir=shm)
        os.chmod(self.runtime, 0o700)

    def started_programs(self):
        """Everything to kill before the session's own processes end."""
        return self.programs

    def __exit__(self, *exc):
        try:
            self._stop_processes()
        finally:
            try:
                if exc[0] is not None:
                    self._keep_program_output()
            finally:
                self._remove_folders()
        return False

    def _keep_program_output(self):
        """After a failure, what each program the test started wrote, beside the session's own
        logs (the home folder that held it is about to go) and in the failure's output."""
        log_of = getattr(self, "log_of", None)
        if log_of is None:
            return
        for index in range(len(self.programs)):
            source = log_of(index)
            if not os.path.exists(source):
                continue
            kept = self.log("program-%d" % index)
            if os.path.abspath(kept) != os.path.abspath(source):
                shutil.copyfile(source, kept)
            sys.stderr.write("program %d said (%s):\n%s\n" % (index, kept, tail_of(kept)))

    def _stop_processes(self):
        tear_down(self.started_programs(), self.helper and self.helper.process,
                  self.processes, ())

    def _remove_folders(self):
        tear_down((), None, (), (self.home, self.runtime))

    def run(self, args, check=False, timeout=COMMAND_SECONDS, env=None, cwd=None):
        """Runs a helper command in the session (or in `env`); fails if it hangs."""
        return run_command(args, env or self.env, check=check, timeout=timeout, cwd=cwd)

    def ask_helper(self, line):
        """One line to the session's helper on the bus (`_new_helper`, started at the first
        line), and its answering line."""
        if self.helper is None:
            self.helper = self._new_helper()
            self.processes.append(self.helper.process)
        return self.helper.ask(line)


def texts_of(entries):
    """What the entries of a reading say: every name (a label's text, a button's caption) and
    every object's own text (a text box's contents)."""
    texts = []
    for entry in entries:
        texts.append(entry["name"])
        if "text" in entry:
            texts.append(entry["text"])
    return texts


class Session(BaseSession):
    HOME_PREFIX = "lindenmere-e2e-"
    RUNTIME_PREFIX = "lindenmere-runtime-"
    WINDOW_MANAGER = ["openbox", "--sm-disable"]

    def __init__(self, binary, artefacts=None, accessibility=False):
        super().__init__(binary, artefacts)
        self.accessibility = accessibility

    # -- set-up and tear-down -------------------------------------------------------------
    def _start(self):
        self._make_folders()
        self.display = start_xvfb(self.processes, "1280x1024x24", self.log("xvfb"))
        self.env = dict(os.environ)
        for key in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SESSION_MANAGER"):
            self.env.pop(key, None)
        self.env.update({
            "DISPLAY": self.display,
            "XDG_CONFIG_HOME": self.config,
            "XDG_RUNTIME_DIR": self.runtime,
            "HOME": self.home,
            "QT_QPA_PLATFORM": "xcb",
        })
        session_bus(self.env, self.accessibility, self.processes, self.log("bus"))
        with open(self.log("window-manager"), "ab") as output:
            wm = subprocess.Popen(self.WINDOW_MANAGER, env=self.env, stdout=output,
                                  stderr=output)
        self.processes.append(wm)
        wait_until("the window manager", lambda: self._wm_running(wm), timeout=SETUP_SECONDS)

    def _wm_running(self, wm):
        if wm.poll() is not None:
            raise RuntimeError("the window manager %s ended at start (status %s)" % (
                " ".join(self.WINDOW_MANAGER), wm.returncode))
        props = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])
        return "window id" in props.stdout

    # -- the program ------------------------------------------------------------------------
    def start(self, *arguments, cwd=None):
        """Starts the program with these command-line arguments (texts, or bytes for names that
        are not UTF-8), in the folder `cwd`; its output goes to a file (`output`)."""
        log = open(self.log_of(len(self.programs)), "wb")
        with log:
            program = subprocess.Popen([self.binary, *arguments], env=self.env, stdout=log,
                                       stderr=subprocess.STDOUT, cwd=cwd)
        self.programs.append(program)
        return program

    def log_of(self, index):
        return os.path.join(self.home, "program-%d.log" % index)

    def output(self, program):
        """What a program started by start() has written on stdout and stderr so far."""
        with open(self.log_of(self.programs.index(program)), "rb") as f:
            return f.read().decode(errors="replace")

    # -- X helpers -------------------------------------------------------------------------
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

    def wait_window(self, name, pid=None, timeout=WINDOW_SECONDS):
        return wait_until("a window titled %r" % name,
                          lambda: self.windows(pid=pid, name="^%s$" % name), timeout)[0]

    def wait_no_window(self, pid=None, timeout=WINDOW_SECONDS):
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

    def window_of_width(self, pid, width, name="Lindenmere v1.10", timeout=WINDOW_SECONDS):
        """Waits for a mapped window of the process with that title and client width (the
        program's windows share one title and differ in size)."""
        return wait_until("a window %d pixels wide titled %r" % (width, name),
                          lambda: next(iter(self.windows_of_width(pid, width, name)), None),
                          timeout)

    # -- the accessibility bus -------------------------------------------------------------
    def _new_helper(self):
        return LineHelper("the accessibility reader", "reading", "reading",
                          [os.path.join(os.path.dirname(__file__), "atspi_dump.py"),
                           "Lindenmere", "--serve"],
                          self.env, os.path.join(self.home, "atspi-reader.log"), READ_SECONDS)

    def read_screen(self):
        """One reading of the accessibility bus: {"applications", "windows", "unreadable",
        "entries"} as atspi_dump.py describes. An empty "windows" is a true answer (no window
        of the program is showing); a reader that dies, hangs or answers garbage fails."""
        line = self.ask_helper(b"")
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

    def shown(self, timeout=WINDOW_SECONDS):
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
        return texts_of(self.shown())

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

    def wait_contained(self, text, timeout=WINDOW_SECONDS):
        """Waits until some shown text (a label, a text box's whole contents) contains `text`."""
        return wait_until("%r to be shown" % text,
                          lambda: any(text in t for t in self.shown_texts()), timeout)

    def wait_shown(self, text, timeout=WINDOW_SECONDS):
        return wait_until("%r to be shown" % text, lambda: text in self.shown_texts(), timeout)

    def screenshot(self, name, window=None):
        if not self.artefacts:
            return None
        os.makedirs(self.artefacts, exist_ok=True)
        path = os.path.join(self.artefacts, name + ".png")
        target = window if window else "root"
        self.run(["import", "-display", self.display, "-window", target, path])
        return path
