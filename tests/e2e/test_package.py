"""The Debian package: Debian's own checkers accept it, apt can install it, the program it
carries starts, and a desktop learns from it that .lnd files are saved comparisons that this
program opens."""

import configparser
import glob
import gzip
import os
import re
import shutil
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(__file__))
from harness import Session, saved_file  # noqa: E402
from source_tree import SOURCE, built_package, copy_source, run as run_tool  # noqa: E402

ARTEFACTS = os.environ.get("LINDENMERE_ARTEFACTS")
# Where lintian's tags are explained, one by one.
PACKAGING_NOTES = os.path.join(SOURCE, "docs", "packaging.md")

MAIN_TITLE = "Lindenmere v1.10"
MAIN_WIDTH = 591
APP_ID = "com.fernhollowsoftwares.Lindenmere"
DESKTOP_ID = APP_ID + ".desktop"
MEDIA_TYPE = "application/x-lindenmere"
HOMEPAGE = "https://www.fernhollowsoftwares.com/lindenmere/"

# Everything the package must put in place, below /usr.
EXPECTED_FILES = [
    "bin/lindenmere",
    "share/applications/" + DESKTOP_ID,
    "share/metainfo/" + APP_ID + ".metainfo.xml",
    "share/mime/packages/" + APP_ID + ".xml",
    "share/man/man1/lindenmere.1.gz",
    "share/doc/lindenmere/copyright",
    "share/doc/lindenmere/changelog.Debian.gz",
] + ["share/icons/hicolor/%dx%d/apps/lindenmere.png" % (s, s)
     for s in (16, 22, 24, 32, 48, 64, 128, 256)]

# A saved comparison: ANNA, 3 March 1990 and BRAN, 21 June 1988.
PAIR = ["ANNA", "3", "March", "1990", "BRAN", "21", "June", "1988"]


def run(args, timeout=120, **kwargs):
    return run_tool(args, timeout=timeout, **kwargs)


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.deb = built_package()
        cls.root = tempfile.mkdtemp(prefix="lindenmere-deb-")
        extracted = run(["dpkg-deb", "-x", cls.deb, cls.root])
        if extracted.returncode != 0:
            raise AssertionError("dpkg-deb -x failed: " + extracted.stderr)
        cls.usr = os.path.join(cls.root, "usr")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.usr, relative)

    def control(self, field):
        return run(["dpkg-deb", "-f", self.deb, field], check=True).stdout.strip()

    # -- what the package is and holds -----------------------------------------------------
    def test_name_version_and_control_fields(self):
        arch = run(["dpkg", "--print-architecture"], check=True).stdout.strip()
        self.assertEqual(os.path.basename(self.deb), "lindenmere_1.10-1_%s.deb" % arch)
        for field, expected in (("Package", "lindenmere"), ("Version", "1.10-1"),
                                ("Architecture", arch), ("Priority", "optional"),
                                ("Recommends", "qt6-wayland"), ("Homepage", HOMEPAGE)):
            with self.subTest(field=field):
                self.assertEqual(self.control(field), expected)
        self.assertRegex(self.control("Maintainer"),
                         r"^Lindenmere developers <[^@<>\s]+@fernhollowsoftwares\.com>$")
        self.assertNotEqual(self.control("Section"), "")
        description = self.control("Description").splitlines()
        self.assertGreater(len(description), 2, "a short line and a long description")
        # Worked out by dpkg-shlibdeps from the program: the toolkit libraries it links.
        depends = [d.split()[0] for d in self.control("Depends").split(", ")]
        for library in ("libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6"):
            with self.subTest(library=library):
                self.assertIn(library, depends)
        # The program draws its text in DejaVu Sans, which fontconfig's own dependency brings
        # only as its first choice among several fonts; the package names it itself.
        self.assertIn("fonts-dejavu-core", depends)

    def test_contents(self):
        for relative in EXPECTED_FILES:
            with self.subTest(file=relative):
                self.assertTrue(os.path.isfile(self.path(relative)), relative)
        self.assertTrue(os.access(self.path("bin/lindenmere"), os.X_OK))
        sections = run(["readelf", "-S", "-W", self.path("bin/lindenmere")], check=True).stdout
        self.assertIn(".text", sections)
        for table in (".symtab", ".debug_info"):
            with self.subTest(section=table):
                self.assertFalse(table in sections, "the program is not stripped: it has " + table)

    def test_copyright_is_the_mit_licence_in_debian_form(self):
        with open(self.path("share/doc/lindenmere/copyright")) as f:
            text = f.read()
        self.assertTrue(text.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertRegex(text, r"\nFiles: \*\nCopyright: 2026 the Lindenmere developers\n"
                               r"License: MIT\n")
        self.assertIn("\n Permission is hereby granted, free of charge, to any person", text)
        self.assertIn('\n THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND', text)
        with gzip.open(self.path("share/doc/lindenmere/changelog.Debian.gz"), "rt") as f:
            self.assertTrue(f.readline().startswith("lindenmere (1.10-1) "))

    def test_manual_page(self):
        with gzip.open(self.path("share/man/man1/lindenmere.1.gz"), "rt") as f:
            page = f.read()
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "ENVIRONMENT"):
            with self.subTest(section=section):
                self.assertRegex(page, r"(?m)^\.SH %s$" % section)
        for said in ("Please Check The File.", "Application is already running",
                     "lindenmere.lock", "lindenmere.socket", "Lindenmere/Lindenmere.conf",
                     "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "QT_STYLE_OVERRIDE", "-platform"):
            with self.subTest(said=said):
                self.assertIn(said, page.replace("\\-", "-"))
        shown = run(["man", "--warnings", "-l", self.path("share/man/man1/lindenmere.1.gz")],
                    env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="0"))
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertEqual(shown.stderr, "", "the page formats with warnings")
        self.assertRegex(re.sub(r".\x08", "", shown.stdout),
                         r"\n\s+lindenmere \[OPTION\]\.\.\. \[--\] \[FILE\]\n")

    # -- Debian's and freedesktop.org's checkers --------------------------------------------
    def source_package(self, folder):
        """The source package, as dpkg-source builds it from a copy of the source tree: the
        upstream tarball (everything but debian/) and debian/ packed beside it. Returns the
        .dsc file."""
        upstream = self.control("Version").rsplit("-", 1)[0]
        tree = os.path.join(folder, "lindenmere-" + upstream)
        copy_source(tree, leave_out=["debian"])
        packed = run(["tar", "-C", folder, "-cJf",
                      os.path.join(folder, "lindenmere_%s.orig.tar.xz" % upstream),
                      os.path.basename(tree)])
        self.assertEqual(packed.returncode, 0, packed.stderr)
        shutil.copytree(os.path.join(SOURCE, "debian"), os.path.join(tree, "debian"))
        built = run(["dpkg-source", "-b", os.path.basename(tree)], cwd=folder)
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        return os.path.join(folder, "lindenmere_%s.dsc" % self.control("Version"))

    def test_lintian_finds_no_error_and_every_tag_is_explained(self):
        # The binary build (both packages and the build's record) and the source package, with
        # every tag lintian has: errors, warnings, information and pedantic remarks.
        changes = glob.glob(os.path.join(os.path.dirname(self.deb), "lindenmere_*.changes"))
        self.assertEqual(len(changes), 1, "`make package` leaves one .changes beside the .deb")
        with open(PACKAGING_NOTES) as f:
            notes = f.read()
        folder = tempfile.mkdtemp(prefix="lindenmere-source-")
        try:
            for what, checked in (("binary", changes[0]), ("source", self.source_package(folder))):
                lint = run(["lintian", "--pedantic", "--display-info", "--fail-on", "error",
                            checked], timeout=300)
                # "W: lindenmere: <tag> ..." or "I: lindenmere source: <tag> ..."
                tags = re.findall(r"(?m)^([EWIPX]: \S+(?: source)?: (\S+).*)$", lint.stdout)
                with self.subTest(build=what):
                    self.assertEqual([line for line, _ in tags if line.startswith("E:")], [],
                                     lint.stdout + lint.stderr)
                    self.assertEqual(lint.returncode, 0, lint.stdout + lint.stderr)
                for line, tag in tags:
                    with self.subTest(build=what, tag=tag):
                        self.assertTrue("`%s`" % tag in notes,
                                        "lintian says %r and docs/packaging.md does not "
                                        "explain it" % line)
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_appstream_metadata(self):
        metainfo = self.path("share/metainfo/%s.metainfo.xml" % APP_ID)
        check = run(["appstreamcli", "validate", "--no-net", metainfo])
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        component = ElementTree.parse(metainfo).getroot()
        self.assertEqual(component.get("type"), "desktop-application")
        for element, expected in (("id", APP_ID), ("name", "Lindenmere"),
                                  ("metadata_license", "CC0-1.0"), ("project_license", "MIT"),
                                  ("launchable", DESKTOP_ID), ("url", HOMEPAGE),
                                  ("provides/binary", "lindenmere"),
                                  ("provides/mediatype", MEDIA_TYPE)):
            with self.subTest(element=element):
                self.assertEqual(component.findtext(element), expected)
        self.assertEqual(component.find("content_rating").get("type"), "oars-1.1")
        release = component.find("releases/release")
        self.assertEqual((release.get("version"), release.get("date")), ("1.10", "2026-12-13"))
        # What it names is in the package.
        self.assertTrue(os.path.isfile(self.path("share/applications/" + DESKTOP_ID)))
        self.assertTrue(os.path.isfile(self.path("bin/lindenmere")))

    def test_desktop_entry(self):
        entry = self.path("share/applications/" + DESKTOP_ID)
        check = run(["desktop-file-validate", entry])
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertEqual(check.stdout + check.stderr, "")
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(entry)
        fields = parser["Desktop Entry"]
        self.assertEqual(fields["Exec"], "lindenmere %U")
        self.assertIn(MEDIA_TYPE, fields["MimeType"].split(";"))
        self.assertTrue(os.path.isfile(self.path(
            "share/icons/hicolor/48x48/apps/%s.png" % fields["Icon"])))

    def test_apt_can_install_it(self):
        # A simulation needs no lock; the package's dependencies must all be satisfiable.
        simulated = run(["apt-get", "install", "--simulate", "-o", "Debug::NoLocking=1",
                         os.path.abspath(self.deb)])
        self.assertEqual(simulated.returncode, 0, simulated.stdout + simulated.stderr)
        self.assertRegex(simulated.stdout, r"(?m)^Inst lindenmere \(1\.10-1 ")
        self.assertRegex(simulated.stdout, r"(?m)^Conf lindenmere \(1\.10-1 ")

    # -- the program in the package --------------------------------------------------------
    def test_packaged_program_starts(self):
        with open(self.path("share/applications/" + DESKTOP_ID)) as f:
            wm_class = re.search(r"(?m)^StartupWMClass=(.*)$", f.read()).group(1)
        with Session(self.path("bin/lindenmere"), ARTEFACTS) as s:
            program = s.start()
            main = s.window_of_width(program.pid, MAIN_WIDTH, MAIN_TITLE)
            s.screenshot("package-main-window", main)
            self.assertIsNone(program.poll())
            # The desktop ties the window to the menu entry through its class.
            classes = s.run(["xprop", "-id", main, "WM_CLASS"], check=True).stdout
            self.assertIn('"%s"' % wm_class, classes)
            # The files the manual page names are where it says.
            for name in ("lindenmere.lock", "lindenmere.socket"):
                with self.subTest(runtime_file=name):
                    self.assertIn(name, os.listdir(s.runtime))
            settings = configparser.ConfigParser(interpolation=None)
            settings.read(os.path.join(s.config, "Lindenmere", "Lindenmere.conf"))
            self.assertIn("LastUpdateReminder".lower(), settings["Settings"])

    # -- what a desktop learns from the package --------------------------------------------
    def desktop_environment(self, home, with_package, desktop):
        data_dirs = [self.path("share")] if with_package else []
        env = dict(os.environ)
        env.pop("XDG_CURRENT_DESKTOP", None)
        if desktop:
            env["XDG_CURRENT_DESKTOP"] = desktop
        env.update({
            "HOME": home,
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_DATA_DIRS": ":".join(data_dirs + ["/usr/local/share", "/usr/share"]),
            "DBUS_SESSION_BUS_ADDRESS": "disabled:",
            "GIO_USE_VFS": "local",
        })
        return env

    def test_desktop_knows_saved_comparisons_data(self):
        # What dpkg's triggers do when the package is installed.
        env = dict(os.environ, XDG_DATA_DIRS=self.path("share"))
        for command in (["update-mime-database", self.path("share/mime")],
                        ["update-desktop-database", self.path("share/applications")]):
            done = run(command, env=env)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        # (row, XDG_CURRENT_DESKTOP, the tool xdg-mime asks for the type, whether that tool
        # honours a case-sensitive glob)
        rows = (
            ("no desktop named: xdg-mime's generic path", None, "mimetype", False),
            ("GNOME: through GIO", "GNOME", "gio", True),
        )
        for row, desktop, tool, case_sensitive in rows:
            with self.subTest(row=row):
                self.assertIsNotNone(shutil.which(tool),
                                     "%s is not installed (`make test` installs it)" % tool)
                home = tempfile.mkdtemp(prefix="lindenmere-xdg-")
                try:
                    for folder in ("data", "config", "files"):
                        os.makedirs(os.path.join(home, folder))
                    pair = os.path.join(home, "files", "pair.lnd")
                    shouted = os.path.join(home, "files", "PAIR.LND")
                    for name in (pair, shouted):
                        saved_file(name, PAIR)

                    def query(*args, with_package=True):
                        env = self.desktop_environment(home, with_package, desktop)
                        answer = run(["xdg-mime", "query", *args], env=env)
                        return answer.stdout.strip()

                    self.assertEqual(query("filetype", pair), MEDIA_TYPE)
                    self.assertEqual(query("default", MEDIA_TYPE), DESKTOP_ID)
                    if case_sensitive:
                        # The program refuses PAIR.LND; the desktop must not offer it.
                        self.assertNotEqual(query("filetype", shouted), MEDIA_TYPE)
                    # The answers come from the package, not from this machine.
                    self.assertNotEqual(query("filetype", pair, with_package=False), MEDIA_TYPE)
                    self.assertEqual(query("default", MEDIA_TYPE, with_package=False), "")
                finally:
                    shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
