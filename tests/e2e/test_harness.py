"""The harness itself: a session whose set-up fails half way leaves nothing of it running, on X
and on Wayland alike. Each session here is given a window manager or compositor that cannot
start, after its display (and, on X, its bus) already runs."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import Session  # noqa: E402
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
