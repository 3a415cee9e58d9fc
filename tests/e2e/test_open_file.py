"""Opening a saved comparison the way a file manager does: `lindenmere FILE` starts with it, and
a later start hands its file to the copy already running."""

import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import Session, saved_file, wait_until  # noqa: E402

BINARY = os.environ["LINDENMERE_BINARY"]
ARTEFACTS = os.environ.get("LINDENMERE_ARTEFACTS")
MAIN, DISPLAY = 591, 746  # the windows' widths


class OpenFile(unittest.TestCase):
    def refusal(self, s, second):
        """The second copy's "Application is already running", answered; it then ends."""
        box = s.wait_window("Lindenmere", pid=second.pid)
        s.wait_shown("Application is already running")
        s.key("Return", window=box)
        self.assertEqual(second.wait(timeout=15), 0)

    def test_files_from_the_command_line_and_from_later_starts(self):
        with Session(BINARY, ARTEFACTS, accessibility=True) as s:
            pair = saved_file(os.path.join(s.home, "anna and bob.lnd"),
                              ["ANNA", "15", "June", "1980", "BOB", "20", "August", "1991"])
            other = saved_file(os.path.join(s.home, "zed#2.lnd"),
                               ["ZED", "3", "March", "1970", "YVONNE", "30", "September", "1985"])

            # The first start opens its file at once: 15 June is the Oak, 20 August the Hazel.
            first = s.start(pair)
            display = s.window_of_width(first.pid, DISPLAY)
            for text in ("The Oak Tree", "The Hazel Tree", "You both are moderately compatible",
                         "ANNA's Characteristics"):
                s.wait_shown(text)
            self.assertEqual(s.windows_of_width(first.pid, MAIN), [])

            # A double click on another file: the start hands it over and ends, showing nothing.
            uri = "file://" + other.replace(" ", "%20").replace("#", "%23")
            second = s.start(uri)
            self.assertEqual(second.wait(timeout=15), 0)
            self.assertEqual(s.windows(pid=second.pid), [])
            for text in ("YVONNE's Characteristics", "The Ash Tree", "The Ivy Tree",
                         "You both are moderately compatible"):
                s.wait_shown(text)
            s.screenshot("open-file-handed-over", display)

            # A file the program cannot use: "Please Check The File.", in the running copy.
            wrong = os.path.join(s.home, "notes.txt")
            with open(wrong, "w") as f:
                f.write("not a comparison\n")
            third = s.start(wrong)
            self.assertEqual(third.wait(timeout=15), 0)
            box = s.wait_window("Lindenmere", pid=first.pid)
            s.wait_shown("Please Check The File.")
            s.key("Return", window=box)
            wait_until("the message to close", lambda: not s.windows(first.pid, "^Lindenmere$"))
            s.wait_shown("YVONNE's Characteristics")  # the result stays as it was

            # Without a file, a second start is refused as always.
            self.refusal(s, s.start())

            # A copy that is stuck does not take the file: the start waits a bounded time, then
            # says that its file was not opened and why, and the stuck copy opens nothing when it
            # wakes up.
            os.kill(first.pid, signal.SIGSTOP)
            try:
                fourth = s.start(pair)
                box = s.wait_window("Lindenmere", pid=fourth.pid, timeout=15)
                s.wait_contained('The file "%s" was not opened.' % pair)
                s.wait_contained("Lindenmere is already running, but it did not answer in time.")
                s.screenshot("open-file-not-answered", box)
                s.key("Return", window=box)
                # Its file was not opened: the start says so with its status too.
                self.assertEqual(fourth.wait(timeout=15), 2)
            finally:
                os.kill(first.pid, signal.SIGCONT)
            s.wait_shown("YVONNE's Characteristics")
            self.assertNotIn("ANNA's Characteristics", s.shown_texts())
            self.assertIsNone(first.poll())

            # A killed copy leaves its socket behind; the next start replaces it and takes
            # files handed to it.
            first.kill()
            first.wait(timeout=10)
            self.assertTrue(os.path.exists(os.path.join(s.runtime, "lindenmere.socket")))
            fifth = s.start()
            s.window_of_width(fifth.pid, MAIN)
            sixth = s.start(pair)
            self.assertEqual(sixth.wait(timeout=15), 0)
            s.window_of_width(fifth.pid, DISPLAY)
            s.wait_shown("ANNA's Characteristics")


if __name__ == "__main__":
    unittest.main(verbosity=2)
