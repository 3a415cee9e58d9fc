"""Starts that cannot have the single-instance lock, and starts that race for it: a read-only
runtime folder lets every copy run on its own, saying so once on stderr; two starts with files
at the same moment open both files, one after the other, every time."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import (ANNA_AND_BOB, DISPLAY_WIDTH, MAIN_WIDTH, ZED_AND_YVONNE,  # noqa: E402
                     Session, saved_file, wait_until)

BINARY = os.environ["LINDENMERE_BINARY"]
ARTEFACTS = os.environ.get("LINDENMERE_ARTEFACTS")
ROUNDS = 20


class StartFaults(unittest.TestCase):
    def read_only_folder(self):
        """A private folder nobody can write to, not even root: a read-only file system."""
        if os.geteuid() != 0:
            self.skipTest("needs root to mount a read-only file system as the runtime folder")
        folder = tempfile.mkdtemp(prefix="lindenmere-read-only-runtime-")
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "ro,mode=0700",
                                  "lindenmere-read-only", folder],
                                 capture_output=True, text=True, timeout=30)
        if mounted.returncode != 0:
            os.rmdir(folder)
            self.skipTest("needs the right to mount a file system: " + mounted.stderr.strip())
        self.addCleanup(os.rmdir, folder)
        self.addCleanup(subprocess.run, ["umount", "--lazy", folder], timeout=30)
        return folder

    def test_read_only_runtime_folder(self):
        folder = self.read_only_folder()
        with Session(BINARY, ARTEFACTS, accessibility=True) as s:
            s.env["XDG_RUNTIME_DIR"] = folder
            pair = saved_file(os.path.join(s.home, "anna.lnd"), ANNA_AND_BOB)
            first = s.start()
            s.window_of_width(first.pid, MAIN_WIDTH)
            # No copy holds a lock, so none is refused: the second opens its file itself.
            second = s.start(pair)
            s.window_of_width(second.pid, DISPLAY_WIDTH)
            s.wait_shown("ANNA's Characteristics")
            self.assertEqual(s.windows(name="^Lindenmere$"), [])
            said = ('lindenmere: the single-instance lock "%s/lindenmere.lock" could not be made; '
                    "this copy runs on its own and cannot take files from later starts" % folder)
            for program in (first, second):
                lines = s.output(program).splitlines()
                self.assertEqual([line for line in lines if line.startswith("lindenmere:")],
                                 [said])
            self.assertEqual(os.listdir(folder), [])
            self.assertIsNone(first.poll())
            self.assertIsNone(second.poll())

    def test_two_starts_with_files_at_the_same_moment(self):
        with Session(BINARY, ARTEFACTS, accessibility=True) as s:
            files = {"ANNA": saved_file(os.path.join(s.home, "anna.lnd"), ANNA_AND_BOB),
                     "ZED": saved_file(os.path.join(s.home, "zed.lnd"), ZED_AND_YVONNE)}
            for round in range(ROUNDS):
                starts = {name: s.start(path) for name, path in files.items()}
                wait_until("round %d: one start to hand its file over and end" % round,
                           lambda: sum(p.poll() is None for p in starts.values()) == 1,
                           timeout=30)
                handed = next(name for name, p in starts.items() if p.poll() is not None)
                survivor = next(p for p in starts.values() if p.poll() is None)
                self.assertEqual(starts[handed].returncode, 0,
                                 "round %d: %s" % (round, s.output(starts[handed])))
                # The copy that runs opens its own file, then the one handed to it.
                s.window_of_width(survivor.pid, DISPLAY_WIDTH)
                s.wait_shown("%s's Characteristics" % handed)
                self.assertEqual(s.windows(name="^Lindenmere$"), [], "round %d" % round)
                survivor.kill()
                survivor.wait(timeout=10)


if __name__ == "__main__":
    unittest.main(verbosity=2)
