"""`cmake --install` puts the program, its menu entry, its icon, its AppStream data, its manual
page, the media type of saved comparisons and its licence where a desktop finds them."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = os.environ["LINDENMERE_BUILD_DIR"]


class Install(unittest.TestCase):
    def test_program_menu_entry_and_icons(self):
        prefix = tempfile.mkdtemp(prefix="lindenmere-install-")
        try:
            subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], check=True,
                           capture_output=True)
            program = os.path.join(prefix, "bin", "lindenmere")
            self.assertTrue(os.access(program, os.X_OK))
            entry = os.path.join(prefix, "share", "applications",
                                 "com.fernhollowsoftwares.Lindenmere.desktop")
            check = subprocess.run(["desktop-file-validate", entry], capture_output=True,
                                   text=True)
            self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
            with open(entry) as f:
                lines = f.read().splitlines()
            self.assertIn("Exec=lindenmere %U", lines)
            self.assertIn("Icon=lindenmere", lines)
            self.assertIn("MimeType=application/x-lindenmere;", lines)
            for relative in ("share/metainfo/com.fernhollowsoftwares.Lindenmere.metainfo.xml",
                             "share/mime/packages/com.fernhollowsoftwares.Lindenmere.xml",
                             "share/man/man1/lindenmere.1.gz",
                             "share/doc/lindenmere/copyright"):
                with self.subTest(file=relative):
                    self.assertTrue(os.path.isfile(os.path.join(prefix, relative)))
            # The Debian change log is the package's alone.
            self.assertFalse(os.path.exists(
                os.path.join(prefix, "share", "doc", "lindenmere", "changelog.Debian.gz")))
            for size in (16, 22, 24, 32, 48, 64, 128, 256):
                icon = os.path.join(prefix, "share", "icons", "hicolor", "%dx%d" % (size, size),
                                    "apps", "lindenmere.png")
                with open(icon, "rb") as f:
                    header = f.read(24)
                self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
                width = int.from_bytes(header[16:20], "big")
                height = int.from_bytes(header[20:24], "big")
                self.assertEqual((width, height), (size, size))
        finally:
            shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
