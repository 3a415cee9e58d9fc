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


# Starts the program (the arguments after the folder) in a mount namespace of its own in which
# a read-only file system covers the folder: the machine's own mounts never change, and nothing
# is left mounted when a test dies.
ON_A_READ_ONLY_FOLDER = r"""#!/bin/sh
folder=$1
shift
exec unshare --mount --propagation private -- /bin/sh -c \
    'mount -t tmpfs -o ro,mode=0700 lindenmere-read-only "$0" && exec "$@"' "$folder" "$@"
"""


class StartFaults(unittest.TestCase):
    def read_only_folder(self):
        """A private folder nobody can write to, not even root: a read-only file system, as the
        programs the returned starter runs see it. Returns the folder and the starter, which takes
        the folder, then the program and its arguments."""
        if os.geteuid() != 0:
            # In a user namespace of its own the program would be root there, and the session
            # bus, which knows the caller by the id outside, would turn it away.
            self.skipTest("needs root to mount a read-only file system as the runtime folder")
        folder = tempfile.mkdtemp(prefix="lindenmere-read-only-runtime-")
        self.addCleanup(os.rmdir, folder)
        starter = folder + "-start"
        with open(starter, "w") as f:
            f.write(ON_A_READ_ONLY_FOLDER)
        os.chmod(starter, 0o755)
        self.addCleanup(os.remove, starter)
        probe = subprocess.run([starter, folder, "/bin/sh", "-c", 'touch "$0/written"', folder],
                               capture_output=True, text=True, timeout=30)
        if probe.returncode != 0 and probe.stderr.startswith("unshare: unshare failed"):
            # A container that keeps even root from making namespaces.
            self.skipTest("needs a mount namespace of its own: " + probe.stderr.strip())
        self.assertIn("Read-only file system", probe.stderr,
                      "the folder is not read-only in the program's namespace (status %d)"
                      % probe.returncode)
        return folder, starter

    def test_read_only_runtime_folder(self):
        folder, starter = self.read_only_folder()
        with Session(BINARY, ARTEFACTS, accessibility=True) as s:
            s.env["XDG_RUNTIME_DIR"] = folder
            s.binary = starter
            pair = saved_file(os.path.join(s.home, "anna.lnd"), ANNA_AND_BOB)
            first = s.start(folder, BINARY)
            s.window_of_width(first.pid, MAIN_WIDTH)
            # No copy holds a lock, so none is refused: the second opens its file itself.
            second = s.start(folder, BINARY, pair)
            s.window_of_width(second.pid, DISPLAY_WIDTH)
            s.wait_shown("ANNA's Characteristics")
            self.assertEqual(s.windows(name="^Lindenmere$"), [])
            said = ('lindenmere: the single-instance lock "%s/lindenmere.lock" could not be made; '
                    "this copy runs on its own and cannot take files from later starts" % folder)
            for program in (first, second):
                lines = s.output(program).splitlines()
                self.assertEqual([line for line in lines if line.startswith("lindenmere:")],
                                 [said])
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
