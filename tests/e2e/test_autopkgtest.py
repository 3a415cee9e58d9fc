"""The installed package passes its own tests (debian/tests), run by autopkgtest as Debian runs
them, in a testbed of its own: a minimal Debian root (`make test` has mmdebstrap make it once
into a tarball) that autopkgtest-virt-unshare unpacks afresh in a user namespace. The package and
what its tests depend on are installed there, from the package lists of the testbed's own
archive, and each test starts the program from /usr/bin. Nothing is installed on this machine:
the testbed has only what the package and its tests' dependencies bring, so a dependency the
package forgets to name is missing there."""

import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from source_tree import built_package, copy_source, run, run_bounded  # noqa: E402

ARTEFACTS = os.environ.get("LINDENMERE_ARTEFACTS")
TESTBED = os.environ.get("LINDENMERE_TESTBED", "")

# The tests of debian/tests/control, each of which must pass.
TESTS = ("version", "main-window", "open-saved-file")
# Unpacking the testbed, refreshing its package lists, installing the package and the tests'
# dependencies from the archive, and the three tests, on a loaded machine.
AUTOPKGTEST_SECONDS = 900


def installed_version(package):
    shown = run(["dpkg-query", "-W", "-f=${Status} ${Version}", package])
    words = shown.stdout.split()
    return words[-1] if shown.returncode == 0 and words[:3] == ["install", "ok", "installed"] \
        else None


def subordinate_ids_missing():
    """Why autopkgtest-virt-unshare cannot map the testbed's users for this user, or None."""
    user = pwd.getpwuid(os.geteuid()).pw_name
    for path in ("/etc/subuid", "/etc/subgid"):
        try:
            with open(path) as f:
                if any(line.split(":")[0] == user for line in f):
                    continue
        except FileNotFoundError:
            pass
        return ("%s gives %s no subordinate ids, which the testbed's user namespace maps its "
                "users to (`make test` gives root a range: `make testbed-ids`)" % (path, user))
    return None


class Autopkgtest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        deb = built_package()
        if not os.path.isfile(TESTBED):
            raise AssertionError("LINDENMERE_TESTBED names no testbed tarball (%r); `make test` "
                                 "makes it with mmdebstrap" % TESTBED)
        missing = subordinate_ids_missing()
        if missing:
            raise AssertionError(missing)
        cls.before = installed_version("lindenmere")
        cls.scratch = tempfile.mkdtemp(prefix="lindenmere-autopkgtest-")
        try:
            # The tests run from a copy of the source tree, without the build folders.
            tree = copy_source(os.path.join(cls.scratch, "lindenmere"))
            cls.output = os.path.join(ARTEFACTS or cls.scratch, "autopkgtest")
            shutil.rmtree(cls.output, ignore_errors=True)
            cls.said_path = os.path.join(cls.scratch, "autopkgtest.out")
            with open(cls.said_path, "wb") as said:
                # The tarball carries no package lists: --apt-upgrade fetches them inside.
                cls.status = run_bounded(
                    ["autopkgtest", "--apt-upgrade", "--output-dir", cls.output, deb,
                     tree + "/", "--", "unshare", "--tarball", TESTBED,
                     "--prefix", os.path.join(cls.scratch, "testbed-")],
                    AUTOPKGTEST_SECONDS, "autopkgtest", stdout=said, stderr=subprocess.STDOUT)
        except BaseException:
            shutil.rmtree(cls.scratch, ignore_errors=True)
            raise
        finally:
            cls.after = installed_version("lindenmere")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def summary(self):
        """autopkgtest's closing lines: one "<test> PASS|FAIL|SKIP ..." line for each test."""
        return self.read_output("summary")

    def autopkgtest_said(self):
        with open(self.said_path, errors="replace") as f:
            return f.read()[-6000:]

    def said(self, test):
        """What the test wrote while it ran, from autopkgtest's log."""
        log = os.path.join(self.output, "log")
        with open(log, errors="replace") as f:
            found = re.search(r"(?s)test %s: \[-+\n(.*?)\n[^\n]*test %s: -+\]" % (
                re.escape(test), re.escape(test)), f.read())
        return found.group(1)[-6000:] if found else "(see %s)" % log

    def read_output(self, name):
        path = os.path.join(self.output, name)
        if not os.path.isfile(path):
            self.fail("autopkgtest wrote no %s (status %d):\n%s" % (
                name, self.status, self.autopkgtest_said()))
        with open(path, errors="replace") as f:
            return f.read()

    def test_this_machine_is_left_as_it_was(self):
        self.assertEqual(self.after, self.before,
                         "autopkgtest changed the lindenmere installed on this machine")

    def test_the_package_was_the_one_tested_in_a_testbed_of_its_own(self):
        self.assertEqual(self.read_output("testpkg-version").strip(), "lindenmere 1.10-1")
        command = re.search(r"(?m)^autopkgtest \[[\d:]+\]: .*command line: (.*)$",
                            self.read_output("log"))
        self.assertIsNotNone(command, "autopkgtest's log names no command line")
        self.assertRegex(command.group(1), r" -- unshare --tarball %s " % re.escape(TESTBED))
        # The testbed is a minimal root: nothing of this machine's toolchain is in it.
        packages = self.read_output("testbed-packages")
        installed = set(re.findall(r"(?m)^(\S+?)(?::\S+)?\t", packages))
        self.assertIn("apt", installed)
        for host_only in ("qt6-base-dev", "cmake", "g++", "debhelper"):
            with self.subTest(package=host_only):
                self.assertNotIn(host_only, installed)

    def test_every_test_passes(self):
        summary = self.summary()
        print("autopkgtest's summary:\n" + summary)
        results = dict(re.findall(r"(?m)^(\S+)\s+(PASS|FAIL|SKIP|FLAKY)\b", summary))
        self.assertEqual(sorted(results), sorted(TESTS), summary)
        for test in TESTS:
            with self.subTest(test=test):
                if results.get(test) != "PASS":
                    self.fail("autopkgtest's test %r: %s\n%s" % (
                        test, results.get(test), self.said(test)))
        self.assertEqual(self.status, 0, self.autopkgtest_said())


if __name__ == "__main__":
    unittest.main(verbosity=2)
