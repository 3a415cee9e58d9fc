"""The harness itself: a session whose set-up fails half way leaves nothing of it running, on X
and on Wayland alike, and says what its window manager or compositor said; each session here is
given one that cannot start, after its display (and, on X, its bus) already runs. And the X
server does not drop a client that is slow to greet it when a quick one comes and goes."""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import Session, start_xvfb, tear_down  # noqa: E402
from wayland_session import WaylandSession  # noqa: E402

BINARY = os.environ["LINDENMERE_BINARY"]


def process_table():
    """Every live process: {pid: (parent, process group, session, command line, environment)}.
    A zombie has ended and counts as gone."""
    table = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                stat = f.read()
            # The command name in parentheses may hold blanks: the fields follow its ")".
            fields = stat[stat.rindex(")") + 2:].split()
            if fields[0] == "Z":
                continue
            with open("/proc/%s/cmdline" % name, "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
            with open("/proc/%s/environ" % name, "rb") as f:
                environment = f.read().split(b"\0")
        except (OSError, ValueError):
            continue  # ended while it was read
        table[int(name)] = (int(fields[1]), int(fields[2]), int(fields[3]), command, environment)
    return table


class FailedSetUp(unittest.TestCase):
    def assert_nothing_left(self, session):
        """No process the session started is alive: none of its own, none in a process group
        or session one of them leads, none that runs with its folders in its environment. Its
        folders are gone too."""
        started = {p.pid for p in session.processes}
        marks = [("=" + folder).encode() for folder in (session.home, session.runtime)]
        left = []
        for pid, (parent, group, sid, command, environment) in process_table().items():
            if (pid in started or group in started or sid in started
                    or parent in started
                    or any(entry.endswith(mark) for entry in environment for mark in marks)):
                left.append("%d %s" % (pid, command))
        self.assertEqual(left, [], "processes of the failed session still run")
        for process in session.processes:
            self.assertIsNotNone(process.poll(), "%s was not waited for" % process.args[0])
        self.assertFalse(os.path.exists(session.home))
        self.assertFalse(os.path.exists(session.runtime))

    def test_sessions_whose_set_up_fails_leave_nothing(self):
        class WindowManagerEnds(Session):
            WINDOW_MANAGER = ["false"]

        class WindowManagerMissing(Session):
            WINDOW_MANAGER = ["/nonexistent/window-manager"]

        class CompositorEnds(WaylandSession):
            COMPOSITOR = "false"

        class CompositorMissing(WaylandSession):
            COMPOSITOR = "/nonexistent/compositor"

        # What fails, and what had started before it.
        rows = (
            ("X, the window manager ends at once", WindowManagerEnds, {"accessibility": True},
             ["Xvfb", "dbus-daemon", "false"]),
            ("X, no such window manager", WindowManagerMissing, {"accessibility": True},
             ["Xvfb", "dbus-daemon"]),
            ("Wayland, the compositor ends at once", CompositorEnds, {}, ["Xvfb", "false"]),
            ("Wayland, no such compositor", CompositorMissing, {}, ["Xvfb"]),
        )
        for name, kind, options, before in rows:
            with self.subTest(name):
                session = kind(BINARY, **options)
                entered = []
                with self.assertRaises(Exception):
                    with session:
                        entered.append(session)
                self.assertEqual(entered, [])
                self.assertEqual([os.path.basename(p.args[0]) for p in session.processes], before)
                self.assert_nothing_left(session)


    def test_a_failed_set_up_shows_what_the_window_manager_or_compositor_said(self):
        scratch = tempfile.mkdtemp(prefix="lindenmere-harness-")
        self.addCleanup(shutil.rmtree, scratch, True)
        # A window manager or compositor that says why it cannot start, over two lines, and
        # ends: the failure must carry both lines, and the artefacts keep them.
        refusal = os.path.join(scratch, "refuses")
        with open(refusal, "w") as f:
            f.write("#!/bin/sh\necho 'cannot start: first reason' >&2\n"
                    "echo 'and a second line' >&2\nexit 1\n")
        os.chmod(refusal, 0o755)

        class WindowManagerRefuses(Session):
            WINDOW_MANAGER = [refusal]

        class CompositorRefuses(WaylandSession):
            COMPOSITOR = refusal

        for kind, what, options in ((WindowManagerRefuses, "window-manager",
                                     {"accessibility": True}),
                                    (CompositorRefuses, "weston-output", {})):
            with self.subTest(kind.__name__):
                artefacts = os.path.join(scratch, kind.__name__ + " artefacts")
                session = kind(BINARY, artefacts=artefacts, **options)
                with self.assertRaises(AssertionError) as raised:
                    with session:
                        pass
                said = str(raised.exception)
                self.assertIn("cannot start: first reason\n    and a second line", said)
                self.assertIn(what + " said", said)
                self.assertIn("xvfb said", said)
                with open(session.logs[what]) as f:
                    self.assertEqual(f.read(), "cannot start: first reason\nand a second line\n")
                self.assertTrue(session.logs[what].startswith(artefacts))
                self.assert_nothing_left(session)


class SlowClient(unittest.TestCase):
    def test_a_client_still_greeting_outlives_a_quick_one(self):
        """A client that has connected but not yet greeted the server (a window manager on a
        busy machine) is still served after another client has come and gone: the server does
        not reset when that one leaves."""
        processes = []
        try:
            display = start_xvfb(processes, "640x480x24")
            slow = socket.socket(socket.AF_UNIX)
            self.addCleanup(slow.close)
            slow.settimeout(20)
            slow.connect("\0/tmp/.X11-unix/X" + display[1:])
            quick = subprocess.run(["xprop", "-root"], env=dict(os.environ, DISPLAY=display),
                                   capture_output=True, timeout=20)
            self.assertEqual(quick.returncode, 0, quick.stderr)
            # The greeting of a little-endian client of protocol 11.0, without authorisation;
            # the first byte of the answer is 1 when the server accepts it.
            slow.sendall(b"l\0\x0b\0\0\0\0\0\0\0\0\0")
            self.assertEqual(slow.recv(1), b"\x01")
        finally:
            tear_down((), None, processes, ())


if __name__ == "__main__":
    unittest.main(verbosity=2)
