"""The same source gives the same Debian packages, bit for bit, whoever builds them where and
when: two builds with dpkg-buildpackage (packaging/build_deb.sh) in folders of different paths,
a year apart on the clock (faketime), under different umasks, time zones and locales, and from
copies of the source whose files carry different times. Where two packages differ, diffoscope
shows how."""

import glob
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from source_tree import SOURCE, built_package, copy_source, run, run_bounded  # noqa: E402

ARTEFACTS = os.environ.get("LINDENMERE_ARTEFACTS")

# One build may take this long on a loaded two-core machine.
BUILD_SECONDS = 1200
# How much of diffoscope's report a failure shows; the whole report goes to the artefacts.
SHOWN_REPORT = 20000


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def private_locale(folder, name):
    """Compiles the locale `name` ("tr_TR.UTF-8") into `folder`, to be found through LOCPATH,
    so that the build can run in a locale this machine has not generated."""
    language, charset = name.split(".")
    made = run(["localedef", "-i", language, "-f", charset, os.path.join(folder, name)],
               timeout=120)
    if made.returncode not in (0, 1) or not os.path.isdir(os.path.join(folder, name)):
        raise AssertionError("localedef could not make %s (is `locales` installed?): %s" % (
            name, made.stdout + made.stderr))


class Reproducible(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="lindenmere-repro-")
        try:
            cls.outputs = {name: cls.build(name, *build) for name, *build in cls.builds()}
        except BaseException:
            shutil.rmtree(cls.scratch, ignore_errors=True)
            raise

    @classmethod
    def builds(cls):
        """(name, source tree, output folder, umask, environment, command prefix) of each."""
        locales = os.path.join(cls.scratch, "locales")
        os.makedirs(locales)
        private_locale(locales, "tr_TR.UTF-8")
        # Its files carry the time of the copy, not that of the checkout.
        second_source = copy_source(os.path.join(cls.scratch, "source copy", "lindenmere"),
                                    fresh_times=True)
        return [
            ("first", SOURCE, os.path.join(cls.scratch, "a"), 0o022,
             {"TZ": "UTC0", "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"}, []),
            ("second", second_source,
             # Longer and deeper, with other characters that a path mapped away may hold (a colon
             # would stop make).
             os.path.join(cls.scratch, "a-much-longer_build.folder", "at~another+depth"),
             0o077,
             {"TZ": "<+1345>-13:45", "LC_ALL": "tr_TR.UTF-8", "LANG": "tr_TR.UTF-8",
              "LANGUAGE": "tr", "LOCPATH": locales},
             # A year and a month ahead, and still running.
             ["faketime", "-f", "+397d"]),
        ]

    @classmethod
    def build(cls, name, source, output, umask, variables, prefix):
        """Builds the packages of `source` into `output` with packaging/build_deb.sh, without
        the unit tests, and returns `output`."""
        env = dict(os.environ)
        for key in ("SOURCE_DATE_EPOCH", "LANGUAGE", "LC_ALL", "LANG", "LOCPATH", "TZ"):
            env.pop(key, None)
        env.update(variables)
        env["DEB_BUILD_OPTIONS"] = "nocheck parallel=2"
        log = os.path.join(cls.scratch, name + ".log")
        with open(log, "wb") as f:
            status = run_bounded(
                ["nice", "-n", "10", *prefix, os.path.join(source, "packaging", "build_deb.sh"),
                 output], BUILD_SECONDS, "the %s build" % name, env=env, stdout=f,
                stderr=subprocess.STDOUT, preexec_fn=lambda: os.umask(umask))
        if status != 0:
            with open(log, errors="replace") as f:
                tail = f.read()[-6000:]
            raise AssertionError("the %s build failed (status %d):\n%s" % (name, status, tail))
        return output

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def packages(self, name):
        output = self.outputs[name]
        return sorted(f for f in os.listdir(output) if f.endswith(".deb"))

    def diffoscope(self, first, second):
        """diffoscope's report on two packages that differ, saved beside the other artefacts
        and returned, shortened, for the failure message."""
        report = run(["diffoscope", "--no-progress", "--text", "-", first, second],
                     timeout=900)
        if report.returncode not in (0, 1):
            return "diffoscope failed (status %d): %s" % (report.returncode, report.stderr)
        text = report.stdout
        if ARTEFACTS:
            os.makedirs(ARTEFACTS, exist_ok=True)
            saved = os.path.join(ARTEFACTS, "diffoscope-%s-%s.txt" % (
                os.path.basename(first), sha256(first)[:8]))
            with open(saved, "w") as f:
                f.write(text)
            text += "\n(the whole report: %s)" % saved
        if len(text) > SHOWN_REPORT:
            text = text[:SHOWN_REPORT] + "\n[... shortened ...]"
        return text

    def assertSameBytes(self, first, second, before_stripping=None):
        """Fails with diffoscope's report when the two files differ; `before_stripping` names
        the two programs as built, whose debugging information shows a difference that the
        packages show only as another build id."""
        sums = (sha256(first), sha256(second))
        print("%s  %s\n%s  %s" % (sums[0], first, sums[1], second))
        if sums[0] != sums[1]:
            report = self.diffoscope(first, second)
            if before_stripping:
                report += "\n\nThe programs before stripping:\n" + self.diffoscope(
                    *before_stripping)
            self.fail("%s and %s differ:\n%s" % (first, second, report))

    def program_as_built(self, name):
        found = glob.glob(os.path.join(self.outputs[name], "lindenmere-*", "obj-*", "app",
                                       "lindenmere"))
        return found[0] if found else None

    def test_two_builds_give_the_same_packages(self):
        names = self.packages("first")
        self.assertEqual(names, self.packages("second"))
        arch = run(["dpkg", "--print-architecture"], check=True).stdout.strip()
        # The program and its debugging symbols, where the build's paths would show first.
        self.assertIn("lindenmere_1.10-1_%s.deb" % arch, names)
        self.assertIn("lindenmere-dbgsym_1.10-1_%s.deb" % arch, names)
        programs = (self.program_as_built("first"), self.program_as_built("second"))
        for name in names:
            with self.subTest(package=name):
                self.assertSameBytes(os.path.join(self.outputs["first"], name),
                                     os.path.join(self.outputs["second"], name),
                                     programs if all(programs) else None)

    def test_make_package_gives_the_same_package(self):
        # `make package`, built by `make test` before the tests (nocheck, like these builds).
        deb = built_package()
        self.assertSameBytes(os.path.join(self.outputs["first"], os.path.basename(deb)), deb)


if __name__ == "__main__":
    unittest.main(verbosity=2)
