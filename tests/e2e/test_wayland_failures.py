"""When no display can be used, the program says so in one line on stderr and ends with status
1: no Wayland compositor and no X server, a compositor that dies while the program runs, Qt's
Wayland plugin missing. Never a hang, never an abort with a core dump. Where an X server is
there too, a missing Wayland plugin falls back to X."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import wait_until  # noqa: E402
from wayland_session import WaylandSession, mapped_libraries  # noqa: E402

BINARY = os.environ["LINDENMERE_BINARY"]
TITLE = "Lindenmere v1.10"
QT_PLUGINS = "/usr/lib/x86_64-linux-gnu/qt6/plugins"
# How long a start that cannot find a display may take to give up.
GIVE_UP_SECONDS = 30

# Environments with no display to use, the words the line must say, and what it is about.
NO_DISPLAY = [
    ("nothing set", {}, ["no Wayland compositor answers", "DISPLAY is not set"]),
    ("Wayland session whose compositor is gone",
     {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": "wayland-gone"},
     ["no Wayland compositor answers", "wayland-gone", "DISPLAY is not set"]),
    ("Wayland named by the user, no compositor",
     {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-gone"},
     ["no Wayland compositor answers", "wayland-gone"]),
    ("X named by the user, no X server", {"QT_QPA_PLATFORM": "xcb", "DISPLAY": ":249"},
     ['no X server answers at DISPLAY=":249"']),
    ("X display that does not answer, no compositor", {"DISPLAY": ":249"},
     ['no X server answers at DISPLAY=":249"', "no Wayland compositor answers"]),
]


class DisplayFailures(unittest.TestCase):
    def assertEndedWithOneLine(self, status, stderr, says):
        # A negative status is a signal: an abort, a crash, a core dump.
        self.assertEqual(status, 1, "status %s, stderr: %r" % (status, stderr))
        lines = [line for line in stderr.splitlines() if line.strip()]
        self.assertEqual(len(lines), 1, "stderr: %r" % stderr)
        self.assertTrue(lines[0].startswith("lindenmere: "), lines[0])
        for words in says:
            self.assertIn(words, lines[0])

    def start_alone(self, binary, env):
        """Runs the program in an environment of its own; its status and stderr."""
        try:
            result = subprocess.run([binary], env=env, capture_output=True, text=True,
                                    timeout=GIVE_UP_SECONDS, cwd=env["HOME"])
        except subprocess.TimeoutExpired:
            self.fail("the program neither started nor gave up within %d s" % GIVE_UP_SECONDS)
        return result.returncode, result.stderr

    def bare_environment(self, home):
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                              "XDG_SESSION_TYPE", "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH",
                              "XAUTHORITY")}
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        env.update({"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
                    "XDG_RUNTIME_DIR": runtime, "DBUS_SESSION_BUS_ADDRESS": "disabled:",
                    "NO_AT_BRIDGE": "1"})
        return env

    def without_wayland_plugin(self, folder):
        """A copy of the program that sees Qt's plugins as a machine without qt6-wayland has
        them (its qt.conf names a plugin folder with all the others)."""
        plugins = os.path.join(folder, "plugins")
        os.makedirs(os.path.join(plugins, "platforms"))
        for name in os.listdir(QT_PLUGINS):
            if name != "platforms" and not name.startswith("wayland"):
                os.symlink(os.path.join(QT_PLUGINS, name), os.path.join(plugins, name))
        platforms = os.path.join(QT_PLUGINS, "platforms")
        for name in os.listdir(platforms):
            if "wayland" not in name:
                os.symlink(os.path.join(platforms, name), os.path.join(plugins, "platforms", name))
        self.assertTrue(os.path.exists(os.path.join(plugins, "platforms", "libqxcb.so")))
        copy = os.path.join(folder, "lindenmere")
        shutil.copy(BINARY, copy)
        with open(os.path.join(folder, "qt.conf"), "w") as f:
            f.write("[Paths]\nPlugins=%s\n" % plugins)
        return copy

    def test_no_display_at_all(self):
        for case, settings, says in NO_DISPLAY:
            with self.subTest(case), tempfile.TemporaryDirectory() as home:
                env = self.bare_environment(home)
                env.update(settings)
                status, stderr = self.start_alone(BINARY, env)
                self.assertEndedWithOneLine(status, stderr, says)

    def test_compositor_that_dies(self):
        with WaylandSession(BINARY, seat=False) as s:
            program = s.start()
            s.wait_window(TITLE, pid=program.pid, timeout=30)
            self.assertIsNone(program.poll())
            s.stop_compositor()
            try:
                status = program.wait(timeout=GIVE_UP_SECONDS)
            except subprocess.TimeoutExpired:
                self.fail("the program outlived its compositor by %d s" % GIVE_UP_SECONDS)
            self.assertEndedWithOneLine(status, s.stderr_of(program),
                                        ["the connection to the display was lost"])

    def test_wayland_plugin_missing_and_no_x(self):
        with WaylandSession(BINARY, seat=False, accessibility=False) as s:
            copy = self.without_wayland_plugin(os.path.join(s.home, "install"))
            status, stderr = self.start_alone(copy, dict(s.env))
            self.assertEndedWithOneLine(
                status, stderr, ['Qt\'s platform plugin "wayland" is not installed',
                                 "qt6-wayland", "DISPLAY is not set"])

    def test_wayland_plugin_missing_falls_back_to_x(self):
        with WaylandSession(BINARY) as s:
            copy = self.without_wayland_plugin(os.path.join(s.home, "install"))
            program = s.start(env=dict(s.env, DISPLAY=s.xdisplay), binary=copy)
            s.wait_window(TITLE, pid=program.pid, timeout=30)
            libraries = mapped_libraries(program.pid)
            self.assertTrue(any("libqxcb" in path for path in libraries))
            self.assertFalse(any("libqwayland" in path for path in libraries))
            self.assertIsNone(program.poll())
            # Qt's own word that Wayland could not be used is passed on, once the fallback
            # has started.
            wait_until("the fallback to be reported", lambda: 'platform plugin "wayland"'
                       in s.stderr_of(program), timeout=10)


if __name__ == "__main__":
    unittest.main(verbosity=2)
