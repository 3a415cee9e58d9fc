"""On a machine shared with another user, that user can neither keep the program from starting
nor learn the names of the files it opens. The other user is an id that no account of this
machine has, which the intruder runs as (setpriv; the test therefore needs root, and is skipped,
saying so, only where root or setpriv is missing)."""

import os
import pwd
import shutil
import stat
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import (ANNA_AND_BOB, DISPLAY_WIDTH, MAIN_WIDTH, ZED_AND_YVONNE,  # noqa: E402
                     Session, saved_file)
from other_user import OtherUser, missing_for_a_second_user  # noqa: E402

BINARY = os.environ["LINDENMERE_BINARY"]
ARTEFACTS = os.environ.get("LINDENMERE_ARTEFACTS")


class SharedMachine(unittest.TestCase):
    def setUp(self):
        missing = missing_for_a_second_user()
        if missing:
            self.skipTest(missing)

    def heard(self, log):
        with open(log) as f:
            return f.read()

    def test_a_shared_temporary_folder_is_never_used(self):
        # A temporary folder shared by everyone, as /tmp is; Qt's runtime folder, when
        # XDG_RUNTIME_DIR is not set, is runtime-<user> in it.
        shared = tempfile.mkdtemp(prefix="lindenmere-shared-tmp-")
        self.addCleanup(shutil.rmtree, shared, True)
        os.chmod(shared, 0o1777)
        runtime = os.path.join(shared, "runtime-" + pwd.getpwuid(os.geteuid()).pw_name)
        log = os.path.join(shared, "intruder.log")
        with OtherUser() as other, Session(BINARY, ARTEFACTS, accessibility=True) as s:
            # The other user was first: the runtime folder is theirs, with an empty lock and a
            # listening socket in it, and the same in the shared folder itself.
            other.start_intruder(log, [
                "folder:" + runtime,
                "lock:" + os.path.join(runtime, "lindenmere.lock"),
                "socket:" + os.path.join(runtime, "lindenmere.socket"),
                "lock:" + os.path.join(shared, "lindenmere.lock"),
                "socket:" + os.path.join(shared, "lindenmere.socket")])
            for name in ("XDG_RUNTIME_DIR", "XDG_CACHE_HOME"):
                s.env.pop(name, None)
            s.env["TMPDIR"] = shared
            pair = saved_file(os.path.join(s.home, "anna.lnd"), ANNA_AND_BOB)
            other_pair = saved_file(os.path.join(s.home, "zed.lnd"), ZED_AND_YVONNE)

            # The start is not blocked: it opens its file.
            first = s.start(pair)
            s.window_of_width(first.pid, DISPLAY_WIDTH)
            s.wait_shown("ANNA's Characteristics")
            self.assertEqual(s.windows(name="^Lindenmere$"), [], s.output(first))
            self.assertNotIn("runs on its own", s.output(first))

            # The hand-over works, through a folder of the user's own.
            second = s.start(other_pair)
            self.assertEqual(second.wait(timeout=20), 0, s.output(second))
            s.wait_shown("ZED's Characteristics")
            own = os.path.join(s.home, ".cache", "lindenmere")
            info = os.lstat(own)
            self.assertTrue(stat.S_ISDIR(info.st_mode))
            self.assertEqual((info.st_uid, stat.S_IMODE(info.st_mode)), (os.geteuid(), 0o700))
            self.assertEqual(sorted(os.listdir(own)), ["lindenmere.lock", "lindenmere.socket"])

            # And the other user learnt nothing: no connection, no path.
            self.assertEqual(self.heard(log), "")
            self.assertIsNone(first.poll())

    def test_a_socket_of_another_user_is_told_nothing(self):
        with OtherUser() as other, Session(BINARY, ARTEFACTS, accessibility=True) as s:
            first = s.start()
            s.window_of_width(first.pid, MAIN_WIDTH)
            # The other user's socket, put where the running copy's is (as only root could):
            # greeting like the program, it would take whatever path it is sent.
            theirs = tempfile.mkdtemp(prefix="lindenmere-theirs-",
                                      dir=os.path.dirname(s.runtime))
            self.addCleanup(shutil.rmtree, theirs, True)
            os.chown(theirs, other.uid, other.gid)
            log = os.path.join(theirs, "intruder.log")
            other.start_intruder(log, ["socket:" + os.path.join(theirs, "lindenmere.socket")])
            os.rename(os.path.join(theirs, "lindenmere.socket"),
                      os.path.join(s.runtime, "lindenmere.socket"))

            pair = saved_file(os.path.join(s.home, "anna.lnd"), ANNA_AND_BOB)
            second = s.start(pair)
            box = s.wait_window("Lindenmere", pid=second.pid)
            s.wait_contained('The file "%s" was not opened.' % pair)
            s.wait_contained("The program waiting for files from other starts belongs to "
                             "another user.")
            s.screenshot("handover-to-another-user-refused", box)
            s.key("Return", window=box)
            self.assertEqual(second.wait(timeout=15), 2)  # its file was not opened

            self.assertNotIn("heard", self.heard(log))
            # The running copy is left as it was.
            self.assertIsNone(first.poll())
            self.assertEqual(s.windows_of_width(first.pid, DISPLAY_WIDTH), [])
            self.assertEqual(len(s.windows_of_width(first.pid, MAIN_WIDTH)), 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
