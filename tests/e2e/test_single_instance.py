"""One running copy per user, with the real binary on a real X display."""

import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import Session, wait_until  # noqa: E402

BINARY = os.environ["LINDENMERE_BINARY"]
ARTEFACTS = os.environ.get("LINDENMERE_ARTEFACTS")
MAIN_TITLE = "Lindenmere v1.10"


class SingleInstance(unittest.TestCase):
    def test_second_copy_is_refused_and_the_first_left_alone(self):
        with Session(BINARY, ARTEFACTS, accessibility=True) as s:
            first = s.start()
            main = s.wait_window(MAIN_TITLE, pid=first.pid)
            second = s.start()
            box = s.wait_window("Lindenmere", pid=second.pid)
            s.wait_shown("Application is already running")
            s.screenshot("single-instance-refused", box)
            self.assertEqual(s.windows(pid=second.pid, name="^%s$" % MAIN_TITLE), [])
            s.key("Return", window=box)
            self.assertEqual(second.wait(timeout=20), 0)
            self.assertIsNone(first.poll())
            self.assertEqual(s.windows(pid=first.pid, name="^%s$" % MAIN_TITLE), [main])

    def test_killed_copy_does_not_lock_the_user_out(self):
        with Session(BINARY, ARTEFACTS) as s:
            first = s.start()
            s.wait_window(MAIN_TITLE, pid=first.pid)
            first.send_signal(signal.SIGKILL)
            first.wait(timeout=10)
            again = s.start()
            s.wait_window(MAIN_TITLE, pid=again.pid)
            self.assertIsNone(again.poll())

    def test_two_copies_started_together_leave_one_running(self):
        with Session(BINARY, ARTEFACTS) as s:
            a = s.start()
            b = s.start()
            wait_until("one main window and one refusal",
                       lambda: len(s.windows(name="^%s$" % MAIN_TITLE)) == 1
                       and len(s.windows(name="^Lindenmere$")) == 1, timeout=30)
            box = s.windows(name="^Lindenmere$")[0]
            s.key("Return", window=box)
            wait_until("the refused copy to end",
                       lambda: (a.poll() is None) != (b.poll() is None), timeout=20)
            ended = a if a.poll() is not None else b
            self.assertEqual(ended.returncode, 0)
            survivor = a if ended is b else b
            self.assertIsNone(survivor.poll())
            self.assertEqual(len(s.windows(pid=survivor.pid, name="^%s$" % MAIN_TITLE)), 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
