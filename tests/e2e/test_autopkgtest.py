"""The installed package passes its own tests (debian/tests), run by autopkgtest as Debian runs
them: the package is installed on this machine (the `null` testbed, as root) and each test starts
the program from /usr/bin. A package this test installed is purged again afterwards, so that the
other tests see the machine as it was."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from source_tree import built_package, copy_source, run, run_bounded  # noqa: E402

ARTEFACTS = os.environ.get("LINDENMERE_ARTEFACTS")

# The tests of debian/tests/control, each of which must pass.
TESTS = ("version", "main-window", "open-saved-file")
# Installing the package and the tests' dependencies, and the three tests, on a loaded machine.
AUTOPKGTEST_SECONDS = 900


def installed_version(package):
    shown = run(["dpkg-query", "-W", "-f=${Status} ${Version}", package])
    words = shown.stdout.split()
    return words[-1] if shown.returncode == 0 and words[:3] == ["install", "ok", "installed"] \
        else None


class Autopkgtest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        deb = built_package()
        if os.geteuid() != 0:
            raise AssertionError("autopkgtest's null testbed installs the package on this "
                                 "machine, which needs root (`make test` runs as root)")
        before = installed_version("lindenmere")
        if before is not None:
            raise AssertionError("lindenmere %s is installed on this machine; autopkgtest would "
                                 "replace it with the package under test. Remove it first "
                                 "(apt-get purge lindenmere)." % before)
        cls.scratch = tempfile.mkdtemp(prefix="lindenmere-autopkgtest-")
        try:
            # The tests run from a copy of the source tree, without the build folders.
            tree = copy_source(os.path.join(cls.scratch, "lindenmere"))
            cls.output = os.path.join(ARTEFACTS or cls.scratch, "autopkgtest")
            shutil.rmtree(cls.output, ignore_errors=True)
            cls.said_path = os.path.join(cls.scratch, "autopkgtest.out")
            with open(cls.said_path, "wb") as said:
                cls.status = run_bounded(
                    ["autopkgtest", "--output-dir", cls.output, deb, tree + "/", "--", "null"],
                    AUTOPKGTEST_SECONDS, "autopkgtest", stdout=said, stderr=subprocess.STDOUT)
        except BaseException:
            shutil.rmtree(cls.scratch, ignore_errors=True)
            raise
        finally:
            cls.installed = installed_version("lindenmere")
            if cls.installed is not None:
                run(["dpkg", "--purge", "lindenmere"], timeout=120)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def summary(self):
        """autopkgtest's closing lines: one "<test> PASS|FAIL|SKIP ..." line for each test."""
        path = os.path.join(self.output, "summary")
        if not os.path.isfile(path):
            self.fail("autopkgtest wrote no summary (status %d):\n%s" % (
                self.status, self.autopkgtest_said()))
        with open(path) as f:
            return f.read()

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

    def test_the_package_was_the_one_tested(self):
        self.assertEqual(self.installed, "1.10-1",
                         "autopkgtest did not install the package under test")
        self.assertIsNone(installed_version("lindenmere"), "the package was not purged")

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
