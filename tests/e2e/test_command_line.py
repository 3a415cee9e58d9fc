"""The command line as the manual page gives it: --help and --version need no display and open
no window; Qt's own options keep working; -- ends the options; local file:// URIs, names that
are not UTF-8 (at the start and handed to a running copy) and several files."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import (ANNA_AND_BOB, DISPLAY_WIDTH, ZED_AND_YVONNE, Session,  # noqa: E402
                     saved_file)

BINARY = os.environ["LINDENMERE_BINARY"]
ARTEFACTS = os.environ.get("LINDENMERE_ARTEFACTS")
USAGE = "Usage: lindenmere [options] [--] [FILE]\n"


class CommandLine(unittest.TestCase):
    def test_help_and_version_without_a_display(self):
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        for arguments, says in ((["--version"], "Lindenmere 1.10\n"),
                                (["-v"], "Lindenmere 1.10\n"),
                                (["-platform", "xcb", "--version"], "Lindenmere 1.10\n"),
                                (["--help"], USAGE), (["-h"], USAGE),
                                (["pair.lnd", "--help"], USAGE)):
            with self.subTest(arguments=arguments):
                done = subprocess.run([BINARY, *arguments], env=env, capture_output=True,
                                      text=True, timeout=30)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stderr, "")
                if says == USAGE:
                    self.assertTrue(done.stdout.startswith(USAGE), done.stdout)
                    self.assertIn("-v, --version", done.stdout)
                else:
                    self.assertEqual(done.stdout, says)

    def test_an_unknown_option_is_said_and_ends_the_start(self):
        with Session(BINARY, ARTEFACTS) as s:
            program = s.start("--frobnicate", "pair.lnd")
            self.assertEqual(program.wait(timeout=30), 1)
            self.assertIn("lindenmere: Unknown option 'frobnicate'. \"lindenmere --help\" lists "
                          "the options.\n", s.output(program))
            self.assertEqual(s.windows(pid=program.pid), [])

    def test_files_named_in_every_way(self):
        with Session(BINARY, ARTEFACTS, accessibility=True) as s:
            saved_file(os.path.join(s.home, "-anna.lnd"), ANNA_AND_BOB)
            # Qt's own options, then -- and a name that looks like an option, then two more
            # files that are not opened.
            first = s.start("-style", "Fusion", "--", "-anna.lnd", "zed.lnd", "other.lnd",
                            cwd=s.home)
            s.window_of_width(first.pid, DISPLAY_WIDTH)
            s.wait_shown("ANNA's Characteristics")
            self.assertIn('lindenmere: one comparison is opened at a time, so only the first '
                          'file is opened; not opened: "zed.lnd", "other.lnd"\n',
                          s.output(first))
            first.kill()
            first.wait(timeout=10)

            # A file manager's URI naming this machine.
            zed = saved_file(os.path.join(s.home, "zed pair.lnd"), ZED_AND_YVONNE)
            second = s.start("file://localhost" + zed.replace(" ", "%20"))
            s.window_of_width(second.pid, DISPLAY_WIDTH)
            s.wait_shown("ZED's Characteristics")

            # Names that are not UTF-8 (a Latin-1 e acute), handed to the running copy: as
            # bytes, and as a URI.
            home = os.fsencode(s.home)
            latin1 = saved_file(home + b"/caf\xe9.lnd", ANNA_AND_BOB)
            third = s.start(latin1)
            self.assertEqual(third.wait(timeout=20), 0, s.output(third))
            s.wait_shown("ANNA's Characteristics")
            saved_file(home + b"/d\xe9j\xe0.lnd", ZED_AND_YVONNE)
            fourth = s.start(b"file://" + home + b"/d%E9j%E0.lnd")
            self.assertEqual(fourth.wait(timeout=20), 0, s.output(fourth))
            s.wait_shown("ZED's Characteristics")
            second.kill()
            second.wait(timeout=10)

            # And at the start.
            fifth = s.start(latin1)
            s.window_of_width(fifth.pid, DISPLAY_WIDTH)
            s.wait_shown("ANNA's Characteristics")
            self.assertEqual(s.windows(name="^Lindenmere$"), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
