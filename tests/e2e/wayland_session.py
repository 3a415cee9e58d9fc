"""Runs the real program as a Wayland client, as on a Wayland desktop, and reads and drives it
through the accessibility bus.

A WaylandSession starts a private Weston compositor with its own runtime folder (mode 0700), a
private session bus and the accessibility bus, and fresh per-user settings. The program gets
WAYLAND_DISPLAY and XDG_SESSION_TYPE=wayland and no DISPLAY, so X is out of its reach.

Weston's headless back end has no seat: no keyboard, no pointer, so nothing can close a window
with its close box or Esc, and nothing is ever activated. The report window can be closed only
that way, so by default Weston runs with its X11 back end on a private Xvfb screen, which gives
it a seat (keyboard and pointer) as a real desktop has; the program still talks only Wayland to
Weston. `seat=False` gives the headless back end, for tests that need no input at all.

Everything else is driven the way assistive technology does: text set through the EditableText
interface, buttons and menu items pressed through the Action interface, readings of what every
showing window holds. An action that opens a modal window answers on the bus only when that
window closes, so `fire` runs it in a process of its own and returns once the object was found.

Run as a script (`--serve`), this file is the driver: one JSON request per line on standard
input, one JSON answer per line on standard output. Every wait is bounded; a driver that dies,
hangs or answers garbage fails the test.
"""

import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (SETUP_SECONDS, WINDOW_SECONDS, BaseSession, LineHelper,  # noqa: E402
                     ReaderFailed, Timeout, read_line, session_bus, start_xvfb, texts_of,
                     wait_until)

# How long one request to the driver may take.
REQUEST_SECONDS = 30
SCREEN = (1280, 1024)
APPLICATION = "Lindenmere"


def _connects(path):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.settimeout(2)
        s.connect(path)
        return True
    except OSError:
        return False
    finally:
        s.close()


def mapped_libraries(pid):
    """The files a running process has mapped: its libraries and plugins."""
    with open("/proc/%d/maps" % pid) as f:
        return {line.split()[-1] for line in f if "/" in line}


class WaylandSession(BaseSession):
    HOME_PREFIX = "lindenmere-wl-"
    RUNTIME_PREFIX = "lindenmere-wl-runtime-"
    COMPOSITOR = "weston"

    def __init__(self, binary, artefacts=None, seat=True, accessibility=True):
        super().__init__(binary, artefacts)
        self.seat = seat
        self.accessibility = accessibility
        self.fired = []
        self.xenv = None
        self.socket_name = "wayland-lindenmere"

    # -- set-up and tear-down -------------------------------------------------------------
    def _start(self):
        self._make_folders()
        self.weston_log = self.log("weston")
        base = dict(os.environ)
        for key in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                    "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_PLUGIN_PATH", "SESSION_MANAGER",
                    "XAUTHORITY", "NO_AT_BRIDGE", "XDG_SESSION_TYPE"):
            base.pop(key, None)
        base.update({"XDG_RUNTIME_DIR": self.runtime, "HOME": self.home,
                     "XDG_CONFIG_HOME": self.config})
        weston_env = dict(base)
        args = [self.COMPOSITOR, "--socket=" + self.socket_name, "--use-pixman", "--debug",
                "--idle-time=0", "--width=%d" % SCREEN[0], "--height=%d" % SCREEN[1],
                "--log=" + self.weston_log]
        if self.seat:
            self.xdisplay = self._start_xvfb()
            weston_env["DISPLAY"] = self.xdisplay
            self.xenv = dict(base, DISPLAY=self.xdisplay)
            args.insert(1, "--backend=x11-backend.so")
        else:
            args.insert(1, "--backend=headless-backend.so")
        with open(self.log("weston-output"), "ab") as output:
            self.weston = subprocess.Popen(args, env=weston_env, stdout=output, stderr=output,
                                           start_new_session=True)
        self.processes.append(self.weston)
        self.wayland_socket = os.path.join(self.runtime, self.socket_name)
        wait_until("Weston to take connections", self._weston_ready, timeout=SETUP_SECONDS)

        self.env = dict(base)
        self.env.update({"WAYLAND_DISPLAY": self.socket_name, "XDG_SESSION_TYPE": "wayland",
                         # Qt's Wayland text input needs a seat's keyboard when a text box
                         # draws its cursor; the compose input method needs nothing.
                         "QT_IM_MODULE": "compose"})
        session_bus(self.env, self.accessibility, self.processes, self.log("bus"))

    def _start_xvfb(self):
        return start_xvfb(self.processes, "%dx%dx24" % SCREEN, self.log("xvfb"))

    def _weston_ready(self):
        if self.weston.poll() is not None:
            raise RuntimeError("Weston ended at start (status %s): %s" % (
                self.weston.returncode, self.weston_said()))
        return os.path.exists(self.wayland_socket) and _connects(self.wayland_socket)

    def weston_said(self):
        try:
            with open(self.weston_log, errors="replace") as f:
                return f.read()[-3000:]
        except OSError:
            return ""

    def started_programs(self):
        return self.programs + self.fired

    def stop_compositor(self, sig=signal.SIGKILL):
        """Ends Weston at once, as a compositor that crashes."""
        self.weston.send_signal(sig)
        self.weston.wait(timeout=10)

    # -- the program ------------------------------------------------------------------------
    def start(self, env=None, binary=None):
        """Starts the program; its standard output and error go to separate files."""
        index = len(self.programs)
        out = open(os.path.join(self.home, "program-%d.out" % index), "wb")
        err = open(os.path.join(self.home, "program-%d.err" % index), "wb")
        with out, err:
            program = subprocess.Popen([binary or self.binary], env=env or self.env,
                                       stdout=out, stderr=err)
        program.index = index
        self.programs.append(program)
        return program

    def stderr_of(self, program):
        with open(os.path.join(self.home, "program-%d.err" % program.index), "rb") as f:
            return f.read().decode(errors="replace")

    # -- the seat: Weston's keyboard, fed through its window on the private X screen --------
    def press(self, key):
        """Presses a key on the seat's keyboard; Weston hands it to the window that has the
        keyboard focus."""
        if not self.seat:
            raise AssertionError("a headless session has no keyboard")
        # The pointer inside Weston's window gives that window the X keyboard (no X window
        # manager runs; the focus follows the pointer).
        for args in (["xdotool", "mousemove", str(SCREEN[0] // 2), str(SCREEN[1] - 5)],
                     ["xdotool", "key", "--clearmodifiers", key]):
            result = self.run(args, env=self.xenv)
            if result.returncode != 0:
                raise RuntimeError("%s: %s" % (" ".join(args), result.stderr))

    # -- screenshots ------------------------------------------------------------------------
    def screenshot(self, name):
        """The whole Weston output, through Weston's screenshooter (Weston runs with --debug
        for it); kept in the artefacts folder. Fails if no picture comes."""
        if not self.artefacts:
            return None
        os.makedirs(self.artefacts, exist_ok=True)
        scratch = tempfile.mkdtemp(dir=self.home)
        result = self.run(["weston-screenshooter"], cwd=scratch)
        shots = [f for f in os.listdir(scratch) if f.endswith(".png")]
        if result.returncode != 0 or len(shots) != 1:
            raise RuntimeError("weston-screenshooter made no picture (status %s): %s" % (
                result.returncode, result.stderr.strip()))
        path = os.path.join(self.artefacts, name + ".png")
        shutil.move(os.path.join(scratch, shots[0]), path)
        return path

    # -- the accessibility driver -----------------------------------------------------------
    def _new_helper(self):
        return LineHelper("the accessibility driver", "request", "answer",
                          [os.path.abspath(__file__), "--serve"], self.env,
                          os.path.join(self.home, "atspi-driver.log"), REQUEST_SECONDS)

    def request(self, **request):
        """One request to the driver; its answer, or a failure if it failed or said nothing in
        time."""
        line = self.ask_helper(json.dumps(request).encode())
        try:
            answer = json.loads(line)
            if not isinstance(answer, dict) or "ok" not in answer:
                raise ValueError("not an answer")
        except ValueError:
            raise ReaderFailed("the accessibility driver answered garbage: %r" % line[:200])
        if not answer["ok"]:
            raise AssertionError("%s: %s" % (request, answer.get("error")))
        return answer

    def read_screen(self):
        """What every showing window of every running copy holds: {"windows": [{"pid",
        "window", "role", "name", "active"}], "entries": [...], "unreadable": n}, entries as
        atspi_dump.py reads them, each with the pid of its copy."""
        return self.request(op="read")["reading"]

    def shown(self, pid=None, timeout=WINDOW_SECONDS):
        """The entries of the first whole reading (nothing vanished while it was read) with at
        least one window of that copy; fails if there is none in time."""
        deadline = time.monotonic() + timeout
        while True:
            reading = self.read_screen()
            windows = [w for w in reading["windows"] if pid is None or w["pid"] == pid]
            if windows and not reading["unreadable"]:
                return [e for e in reading["entries"] if pid is None or e["pid"] == pid]
            if time.monotonic() > deadline:
                raise Timeout("no whole reading of a window of the program within %.0f s "
                              "(windows: %d, unreadable objects: %d)" % (
                                  timeout, len(windows), reading["unreadable"]))
            time.sleep(0.1)

    def shown_texts(self, pid=None):
        return texts_of(self.shown(pid))

    def windows(self, pid=None):
        return [w for w in self.read_screen()["windows"] if pid is None or w["pid"] == pid]

    def wait_window(self, name, pid=None, timeout=WINDOW_SECONDS):
        """Waits for a showing top-level window of that title; returns its reading."""
        return wait_until("a window titled %r" % name, lambda: next(
            (w for w in self.windows(pid) if w["name"] == name), None), timeout)

    def wait_shown(self, text, pid=None, timeout=WINDOW_SECONDS):
        return wait_until("%r to be shown" % text, lambda: text in self.shown_texts(pid),
                          timeout)

    def wait_contained(self, text, pid=None, timeout=WINDOW_SECONDS):
        return wait_until("%r to be shown" % text,
                          lambda: any(text in t for t in self.shown_texts(pid)), timeout)

    def act(self, pid, role, name, window=None):
        """Presses a button or menu item (its first action) and waits for the press to
        return; for actions that open no modal window."""
        self.request(op="act", pid=pid, role=role, name=name, window=window)

    def set_text(self, pid, name, text, window=None):
        """Puts text into a text box, as a screen reader's editable-text command does."""
        self.request(op="set_text", pid=pid, role="text", name=name, text=text, window=window)

    def fire(self, pid, role, name, window=None):
        """Presses a button or menu item whose action opens a modal window, without waiting for
        that window to close; returns once the object was found and pressed."""
        target = json.dumps({"pid": pid, "role": role, "name": name, "window": window})
        child = subprocess.Popen(["/usr/bin/python3", os.path.abspath(__file__), "--fire",
                                  target], env=self.env, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT)
        self.fired.append(child)
        line, _ = read_line(child, b"", REQUEST_SECONDS, "the action for %r" % name, "answer")
        if line.strip() != b"pressing":
            child.kill()
            raise AssertionError("pressing %r %r failed: %s" % (role, name, line.decode(
                errors="replace")))
        return child


# -- the driver, in its own process ----------------------------------------------------------

def _applications(atspi_dump, reading):
    """Every running copy of the program, with its pid."""
    found = []
    for app in atspi_dump.applications(APPLICATION, reading):
        try:
            found.append((app.get_process_id(), app))
        except Exception:  # a copy that ends while it is read
            reading["unreadable"] += 1
    return found


def _read(pyatspi, atspi_dump):
    reading = {"windows": [], "unreadable": 0, "entries": []}
    window = 0
    for pid, app in _applications(atspi_dump, reading):
        try:
            count = app.childCount
        except Exception:
            reading["unreadable"] += 1
            continue
        for i in range(count):
            try:
                top = app.getChildAtIndex(i)
                states = top.getState()
                showing = states.contains(pyatspi.STATE_SHOWING)
                active = states.contains(pyatspi.STATE_ACTIVE)
            except Exception:
                reading["unreadable"] += 1
                continue
            part = {"windows": [], "unreadable": 0, "entries": []}
            atspi_dump.walk(top, window, part)
            reading["unreadable"] += part["unreadable"]
            for entry in part["entries"]:
                entry["pid"] = pid
                reading["entries"].append(entry)
            if showing and part["windows"]:
                reading["windows"].append({"pid": pid, "window": window,
                                           "role": part["windows"][0]["role"],
                                           "name": part["windows"][0]["name"],
                                           "active": active})
            window += 1
    return reading


def _find(pyatspi, atspi_dump, target):
    """The first showing object of that role and name in the copy with that pid (optionally
    inside the window of that title), or None. Menu items count while their menu is closed:
    a person reaches them by opening it, and their action is the same."""
    for pid, app in _applications(atspi_dump, {"unreadable": 0}):
        if pid != target["pid"]:
            continue
        for i in range(app.childCount):
            top = app.getChildAtIndex(i)
            if top is None or not top.getState().contains(pyatspi.STATE_SHOWING):
                continue
            if target.get("window") and top.name != target["window"]:
                continue
            found = _search(pyatspi, top, target, 0)
            if found is not None:
                return found
    return None


def _search(pyatspi, node, target, depth):
    if node is None or depth > 40:
        return None
    try:
        role = node.getRoleName()
        showing = node.getState().contains(pyatspi.STATE_SHOWING)
        if role == target["role"] and node.name == target["name"] and (
                showing or role == "menu item"):
            return node
        if not showing and "menu" not in role:
            return None
        for i in range(node.childCount):
            found = _search(pyatspi, node.getChildAtIndex(i), target, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def _serve():
    import pyatspi
    import atspi_dump
    for line in sys.stdin:
        request = json.loads(line)
        try:
            if request["op"] == "read":
                answer = {"ok": True, "reading": _read(pyatspi, atspi_dump)}
            else:
                node = _find(pyatspi, atspi_dump, request)
                if node is None:
                    answer = {"ok": False, "error": "no showing %s named %r" % (
                        request["role"], request["name"])}
                elif request["op"] == "act":
                    node.queryAction().doAction(0)
                    answer = {"ok": True}
                elif request["op"] == "set_text":
                    done = node.queryEditableText().setTextContents(request["text"])
                    answer = {"ok": bool(done), "error": "the text was refused"}
                else:
                    answer = {"ok": False, "error": "unknown request %r" % request["op"]}
        except Exception as error:  # the program's objects may vanish; say what happened
            answer = {"ok": False, "error": "%s: %s" % (type(error).__name__, error)}
        print(json.dumps(answer), flush=True)


def _fire(target):
    import pyatspi
    import atspi_dump
    node = None
    deadline = time.monotonic() + 10
    while node is None and time.monotonic() < deadline:
        node = _find(pyatspi, atspi_dump, target)
        if node is None:
            time.sleep(0.1)
    if node is None:
        print("no showing %s named %r" % (target["role"], target["name"]), flush=True)
        sys.exit(1)
    print("pressing", flush=True)
    try:
        node.queryAction().doAction(0)
    except Exception:
        pass  # the copy may end before it answers (a refused second copy does)


if __name__ == "__main__":
    if sys.argv[1:2] == ["--serve"]:
        _serve()
    elif sys.argv[1:2] == ["--fire"]:
        _fire(json.loads(sys.argv[2]))
    else:
        sys.exit("usage: wayland_session.py --serve | --fire TARGET")
