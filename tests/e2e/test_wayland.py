"""A whole visit on a Wayland desktop: the real program as a Wayland client of a private Weston,
with no X display in reach, driven through the accessibility bus (and the seat's Esc for the
report window, which has no button to close it)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import saved_file, wait_until  # noqa: E402
from wayland_session import WaylandSession, mapped_libraries  # noqa: E402

BINARY = os.environ["LINDENMERE_BINARY"]
ARTEFACTS = os.environ.get("LINDENMERE_ARTEFACTS")
TITLE = "Lindenmere v1.10"
OPEN_BUTTON = ("Click Here To Open Previously Saved Celtic Astrology Compatibility "
               "Interpretation")

# A saved comparison: MORGAN, 3 October 1985; TESS, 10 March 1990.
SAVED = ["MORGAN", "3", "October", "1985", "TESS", "10", "March", "1990"]


# Which display platform the program picks with no word from the user: the session's settings
# (None: unset; "X": the private X screen's DISPLAY) and the platform's library.
CHOICES = [
    ("Wayland session", {"XDG_SESSION_TYPE": "wayland"}, "libqwayland"),
    ("no session type, only a compositor", {"XDG_SESSION_TYPE": None}, "libqwayland"),
    ("Wayland session with X there too", {"XDG_SESSION_TYPE": "wayland", "DISPLAY": "X"},
     "libqwayland"),
    ("X session with a compositor there too", {"XDG_SESSION_TYPE": "x11", "DISPLAY": "X"},
     "libqxcb"),
    ("no session type, X and no WAYLAND_DISPLAY",
     {"XDG_SESSION_TYPE": None, "WAYLAND_DISPLAY": None, "DISPLAY": "X"}, "libqxcb"),
]


class WaylandVisit(unittest.TestCase):
    def test_platform_follows_the_session(self):
        with WaylandSession(BINARY, accessibility=False) as s:
            for case, settings, library in CHOICES:
                with self.subTest(case):
                    env = dict(s.env)
                    for key, value in settings.items():
                        if value is None:
                            env.pop(key, None)
                        else:
                            env[key] = s.xdisplay if value == "X" else value
                    program = s.start(env=env)
                    try:
                        loaded = wait_until("a display platform loaded", lambda: program.poll()
                                            is not None or {p for p in mapped_libraries(
                                                program.pid) if "libqwayland" in p
                                                or "libqxcb" in p}, timeout=30)
                        self.assertIsNone(program.poll(), s.stderr_of(program))
                        self.assertEqual([library], [name for name in ("libqwayland", "libqxcb")
                                                     if any(name in p for p in loaded)])
                    finally:
                        program.kill()
                        program.wait(timeout=10)

    def test_a_visit_as_a_wayland_client(self):
        with WaylandSession(BINARY, ARTEFACTS) as s:
            program = s.start()
            pid = program.pid
            # A Wayland client, with no X display in its reach.
            wait_until("the program to load a display platform, or to end", lambda: (
                program.poll() is not None or any(
                    "libqwayland" in path or "libqxcb" in path
                    for path in mapped_libraries(pid))), timeout=30)
            libraries = mapped_libraries(pid) if program.poll() is None else set()
            self.assertTrue(any("libqwayland" in path for path in libraries),
                            "the Wayland platform is not loaded (status %s, stderr %r)" % (
                                program.poll(), s.stderr_of(program)))
            self.assertFalse(any("libqxcb" in path for path in libraries),
                             "the X platform is loaded")
            with open("/proc/%d/environ" % pid, "rb") as f:
                environment = dict(item.split(b"=", 1) for item in f.read().split(b"\0")
                                   if b"=" in item)
            self.assertNotIn(b"DISPLAY", environment)
            x_client = s.run(["xprop", "-root"])
            self.assertNotEqual(x_client.returncode, 0, "an X display answers the program's "
                                "environment")
            main = s.wait_window(TITLE, pid=pid, timeout=30)
            self.assertEqual(main["role"], "frame")
            s.wait_shown("Your Name", pid)
            s.screenshot("wayland-01-main")

            # A second copy is refused with its message; the first stays as it was.
            second = s.start()
            box = s.wait_window("Lindenmere", pid=second.pid)
            self.assertEqual(box["role"], "alert")
            s.wait_shown("Application is already running", second.pid)
            self.assertEqual([w["name"] for w in s.windows(second.pid)], ["Lindenmere"])
            s.screenshot("wayland-02-second-copy-refused")
            s.fire(second.pid, "push button", "OK")
            self.assertEqual(second.wait(timeout=20), 0)
            self.assertIsNone(program.poll())
            self.assertEqual([w["name"] for w in s.windows(pid)], [TITLE])

            # Names typed, the lists at their first entries: 1 January 1900 twice, Birch and
            # Birch, which are less compatible.
            s.set_text(pid, "Your Name", "ROWAN")
            s.set_text(pid, "Your Partner's Name", "ELM")
            s.act(pid, "push button", "Get My Celtic Astrology Compatibility")
            s.wait_shown("You both are less compatible", pid)
            shown = s.shown_texts(pid)
            self.assertEqual(shown.count("The Birch Tree"), 2)
            self.assertEqual(shown.count("1/January/1900"), 2)
            for text in ("ROWAN", "ELM", "ROWAN's Characteristics", "ELM's Characteristics",
                         "Compatibility With Partner"):
                self.assertIn(text, shown)
            s.screenshot("wayland-03-result")

            # Print opens the report window with the report; Esc closes it.
            printing = s.fire(pid, "push button", "Print")
            report = wait_until("the report window", lambda: next(
                (w for w in s.windows(pid) if w["role"] == "dialog"), None))
            self.assertEqual(report["name"], TITLE)
            s.wait_contained("Report Generated By https://www.fernhollowsoftwares.com", pid)
            report_text = next(e["text"] for e in s.shown(pid)
                               if e["role"] == "text" and e["name"] == "Report")
            for text in ("ROWAN's Characteristics", "ELM's Characteristics",
                         "You both are less compatible"):
                self.assertIn(text, report_text)
            s.screenshot("wayland-04-report")
            s.press("Escape")
            wait_until("the report window to close",
                       lambda: not any(w["role"] == "dialog" for w in s.windows(pid)))
            self.assertEqual(printing.wait(timeout=20), 0)
            self.assertIsNone(program.poll())

            # Back, then a saved comparison opened through the real file dialog.
            saved = saved_file(os.path.join(s.home, "morgan-and-tess.lnd"), SAVED)
            s.act(pid, "push button", "Back")
            s.wait_shown("Get My Celtic Astrology Compatibility", pid)
            opening = s.fire(pid, "push button", OPEN_BUTTON)
            s.wait_window("Select the source file", pid=pid)
            s.set_text(pid, "File name:", saved, window="Select the source file")
            s.screenshot("wayland-05-open-dialog")
            s.act(pid, "push button", "Open", window="Select the source file")
            self.assertEqual(opening.wait(timeout=20), 0)
            # 3 October gives Ivy, 10 March Ash; Ivy with Ash as partner is very highly
            # compatible (the other way round it would be only moderately).
            s.wait_shown("You both are very highly compatible", pid)
            shown = s.shown_texts(pid)
            for text in ("MORGAN", "TESS", "3/October/1985", "10/March/1990", "The Ivy Tree",
                         "The Ash Tree", "MORGAN's Characteristics", "TESS's Characteristics"):
                self.assertIn(text, shown)
            for text in ("ROWAN", "The Birch Tree", "You both are less compatible"):
                self.assertNotIn(text, shown)
            s.screenshot("wayland-06-opened-result")

            # Leaving: Exit in the result window's menu brings the farewell dialog in front,
            # with the keyboard focus, and its Exit ends the program.
            s.act(pid, "menu item", "Exit")
            def farewell_alone():
                windows = s.windows(pid)
                return windows if [w["role"] for w in windows] == ["dialog"] else None
            farewell = wait_until("the farewell dialog, and no other window", farewell_alone)[0]
            self.assertEqual(farewell["name"], TITLE)
            s.wait_shown("Refer A Friend Now", pid)
            wait_until("the farewell dialog to have the keyboard focus",
                       lambda: all(w["active"] for w in s.windows(pid)))
            s.screenshot("wayland-07-farewell")
            s.fire(pid, "push button", "Exit")
            self.assertEqual(program.wait(timeout=20), 0)
            # Nothing went wrong on the way: stderr holds at most the accessibility bridge's
            # notes about objects that went away while they were read.
            said = [line for line in s.stderr_of(program).splitlines()
                    if line.strip() and not line.startswith("qt.accessibility.atspi:")]
            self.assertEqual(said, [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
