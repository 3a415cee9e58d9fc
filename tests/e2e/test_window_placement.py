"""Where the windows open: each in the middle of the screen with its whole frame (title bar and
borders as the window manager draws them), the report window too after the result window under
it has been moved away. And in the about window, a click on a link leaves Enter to OK."""

import os
import re
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import ANNA_AND_BOB, Session, saved_file, wait_until  # noqa: E402

BINARY = os.environ["LINDENMERE_BINARY"]
ARTEFACTS = os.environ.get("LINDENMERE_ARTEFACTS")
MAIN, DISPLAY, REPORT, ABOUT, FAREWELL = 591, 746, 515, 402, 741  # the windows' widths
# Sizes are whole pixels: an odd difference between frame and screen leaves half a pixel.
TOLERANCE = 1
# How long a window must keep its place, once centred, to count as placed.
STEADY_SECONDS = 0.5
HOME_PAGE = "https://www.fernhollowsoftwares.com/lindenmere/ssd.php?page=home-page"


def xwininfo_values(s, *args):
    result = s.run(["xwininfo", *args])
    if result.returncode != 0:
        raise RuntimeError("xwininfo %s failed: %s" % (" ".join(args), result.stderr.strip()))
    values = {}
    for line in result.stdout.splitlines():
        key, sep, value = line.strip().partition(":")
        if sep:
            values[key.strip()] = value.strip()
    return values


def screen_centre(s):
    root = xwininfo_values(s, "-root")
    return int(root["Width"]) / 2, int(root["Height"]) / 2


def frame_of(s, window):
    """The window's frame as (left, top, width, height) on the screen: its client area where X
    puts it, grown by the borders the window manager says it draws (_NET_FRAME_EXTENTS); None
    while the window manager has not framed it yet."""
    info = xwininfo_values(s, "-id", window)
    extents = s.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"]).stdout
    found = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", extents)
    if not found:
        return None
    left, right, top, bottom = (int(n) for n in found.groups())
    if top == 0:
        return None  # not decorated yet
    x, y = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
    width, height = int(info["Width"]), int(info["Height"])
    return x - left, y - top, width + left + right, height + top + bottom


class WindowPlacement(unittest.TestCase):
    def assert_centred(self, s, window, name):
        """Waits for the window's frame to sit in the middle of the screen and to stay there."""
        cx, cy = screen_centre(s)
        last = {}

        def centred():
            frame = frame_of(s, window)
            last["frame"] = frame
            if frame is None:
                return False
            left, top, width, height = frame
            return (abs(left + width / 2 - cx) <= TOLERANCE and
                    abs(top + height / 2 - cy) <= TOLERANCE)

        try:
            wait_until("the %s to be centred" % name, centred, timeout=30)
            time.sleep(STEADY_SECONDS)
            self.assertTrue(centred(), "the %s moved away from the centre" % name)
        except AssertionError:
            frame = last.get("frame")
            if frame is None:
                raise
            left, top, width, height = frame
            raise AssertionError(
                "the %s's frame %dx%d at %d,%d has its centre at %.1f,%.1f; the screen's is "
                "%.1f,%.1f" % (name, width, height, left, top, left + width / 2,
                               top + height / 2, cx, cy)) from None
        s.screenshot("placement-" + name.replace(" ", "-"))

    def keep_logs(self, s):
        """The programs' own output, kept beside the screenshots."""
        if not ARTEFACTS:
            return
        os.makedirs(ARTEFACTS, exist_ok=True)
        for index in range(len(s.programs)):
            if os.path.exists(s.log_of(index)):
                shutil.copyfile(s.log_of(index),
                                os.path.join(ARTEFACTS, "placement-program-%d.log" % index))

    def test_every_window_opens_in_the_middle_of_the_screen(self):
        with Session(BINARY, ARTEFACTS) as s:
            try:
                self.visit(s)
            finally:
                self.keep_logs(s)

    def visit(self, s):
        """Each window in turn, from the main window to the farewell dialog."""
        pair = saved_file(os.path.join(s.home, "pair.lnd"), ANNA_AND_BOB)
        # xdg-open's browser on a desktop it does not know: one that notes the address.
        opened = os.path.join(s.home, "opened.txt")
        browser = os.path.join(s.home, "browser")
        with open(browser, "w") as f:
            f.write('#!/bin/sh\necho "$1" >> "%s"\n' % opened)
        os.chmod(browser, 0o755)
        s.env["BROWSER"] = browser
        program = s.start()
        main = s.window_of_width(program.pid, MAIN)
        self.assert_centred(s, main, "main window")

        # A later start hands a saved comparison over: the result window opens.
        handing = s.start(pair)
        self.assertEqual(handing.wait(timeout=30), 0)
        display = s.window_of_width(program.pid, DISPLAY)
        self.assert_centred(s, display, "result window")

        # Moved to the screen's corner, the result window does not take the report along.
        s.xdotool_out("windowmove", display, "0", "0")
        wait_until("the result window in the corner",
                   lambda: max((frame_of(s, display) or (999, 999))[:2]) <= 50, 20)
        s.key("alt+p", window=display)
        report = s.window_of_width(program.pid, REPORT)
        self.assert_centred(s, report, "report window")
        s.key("Escape", window=report)
        wait_until("the report window to close",
                   lambda: not s.windows_of_width(program.pid, REPORT))

        s.key("alt+h", window=display)
        s.key("a")
        about = s.window_of_width(program.pid, ABOUT)
        self.assert_centred(s, about, "about window")
        # A click on the home page link, then Enter: the click opens the page and leaves the
        # focus on OK, so Enter closes the window and opens nothing more.
        s.click(about, 88 + 20, 120 + 6)
        wait_until("the home page in the browser", lambda: os.path.exists(opened), 30)
        s.key("Return", window=about)
        wait_until("the about window to close",
                   lambda: not s.windows_of_width(program.pid, ABOUT))
        time.sleep(STEADY_SECONDS)  # a second opening would have been noted by now
        with open(opened) as f:
            self.assertEqual(f.read().split(), [HOME_PAGE])

        s.close_window(display)
        farewell = s.window_of_width(program.pid, FAREWELL)
        self.assert_centred(s, farewell, "farewell dialog")
        s.key("Return", window=farewell)  # the focus is on Exit
        self.assertEqual(program.wait(timeout=30), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
