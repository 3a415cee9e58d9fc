"""The update reminder with the real per-user settings file: shown when the last reminder is
more than 14 days away, answered No, and not shown again at the next start."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import Session, wait_until  # noqa: E402

BINARY = os.environ["LINDENMERE_BINARY"]
ARTEFACTS = os.environ.get("LINDENMERE_ARTEFACTS")
TITLE = "Lindenmere v1.10"


class UpdateReminder(unittest.TestCase):
    def test_reminder_after_a_month_then_quiet(self):
        with Session(BINARY, ARTEFACTS, accessibility=True) as s:
            folder = os.path.join(s.config, "Lindenmere")
            os.makedirs(folder)
            settings = os.path.join(folder, "Lindenmere.conf")
            with open(settings, "w") as f:
                f.write("[Settings]\nLastUpdateReminder=2001-01-01T10:00:00\n")

            program = s.start()
            box = s.wait_window("Lindenmere", pid=program.pid)
            s.wait_contained("There maybe an update to this software available")
            s.wait_contained("Do you want to check for an update?")
            s.screenshot("update-reminder", box)
            # The main window waits for the answer.
            self.assertEqual(s.windows(pid=program.pid, name="^%s$" % TITLE), [])
            s.key("alt+n", window=box)
            s.wait_window(TITLE, pid=program.pid)
            with open(settings) as f:
                stored = f.read()
            self.assertNotIn("2001-01-01", stored)
            self.assertRegex(stored, r"LastUpdateReminder=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d")

            program.kill()
            program.wait(timeout=10)
            again = s.start()
            s.wait_window(TITLE, pid=again.pid)
            self.assertEqual(s.windows(pid=again.pid, name="^Lindenmere$"), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
