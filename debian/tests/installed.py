"""What the tests on a display share: the installed program, the end-to-end tests' harness
(tests/e2e/harness.py), the window title with the version of the newest change log entry, and a
session that shows what the program said when a test fails."""

import contextlib
import os
import re
import shutil
import sys

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
from harness import Session, saved_file  # noqa: E402, F401

# Screenshots of what the tests saw, kept by autopkgtest.
ARTEFACTS = os.environ.get("AUTOPKGTEST_ARTIFACTS")
INSTALLED = "/usr/bin/lindenmere"


def program():
    """The program as the package installs it, which is the one found on PATH."""
    found = shutil.which("lindenmere")
    if found != INSTALLED:
        raise AssertionError("lindenmere on PATH is %r, not the installed %s" % (found, INSTALLED))
    return INSTALLED


def title():
    """"Lindenmere v<version>", the caption of every window of the program."""
    with open(os.path.join(SOURCE, "debian", "changelog")) as f:
        entry = re.match(r"lindenmere \(([0-9.]+)-[^)]+\) ", f.readline())
    if not entry:
        raise AssertionError("debian/changelog does not start with a version")
    return "Lindenmere v" + entry.group(1)


@contextlib.contextmanager
def session(accessibility=False):
    """A Session for the installed program; when the test fails in it, what the program wrote
    is shown before the session's folders go."""
    with Session(program(), ARTEFACTS, accessibility=accessibility) as s:
        try:
            yield s
        except BaseException:
            for log in sorted(os.listdir(s.home)):
                if log.endswith(".log"):
                    with open(os.path.join(s.home, log), errors="replace") as f:
                        print("--- %s:\n%s" % (log, f.read().rstrip()))
            raise
