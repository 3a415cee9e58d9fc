"""The clipboard belongs to the person: starting the program and leaving it idle keeps what
another program put there; the first comparison run empties it."""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import Session, wait_until  # noqa: E402

BINARY = os.environ["LINDENMERE_BINARY"]
ARTEFACTS = os.environ.get("LINDENMERE_ARTEFACTS")
MAIN, DISPLAY = 591, 746  # the windows' widths
PRECIOUS = "precious text"


class Clipboard(unittest.TestCase):
    def clipboard(self, s):
        """What a paste would give now: the clipboard's text, or None when it is empty."""
        result = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=s.env,
                                capture_output=True, text=True, timeout=10)
        return result.stdout if result.returncode == 0 else None

    def test_start_and_idle_keep_the_clipboard_and_a_run_empties_it(self):
        with Session(BINARY, ARTEFACTS) as s:
            # Another program owns the clipboard, as a text editor would after a copy.
            owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet", "-i"],
                                     env=s.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            s.processes.append(owner)
            owner.stdin.write(PRECIOUS.encode())
            owner.stdin.close()
            wait_until("the other program to own the clipboard",
                       lambda: self.clipboard(s) == PRECIOUS, timeout=10)

            program = s.start()
            main = s.window_of_width(program.pid, MAIN)
            # The program does its idle-time preparations in the first moments after its window
            # is on screen; a person copies, starts the program and looks around for a while.
            time.sleep(4)
            self.assertIsNone(program.poll())
            self.assertEqual(self.clipboard(s), PRECIOUS)
            self.assertIsNone(owner.poll(), "the other program lost the clipboard")

            # The focus starts on the compare button; Tab leads through the name boxes.
            s.activate(main)
            s.key("Tab")
            s.type("ann")
            s.key("Tab", "Tab", "Tab", "Tab")
            s.type("bob")
            s.key("alt+c")
            s.window_of_width(program.pid, DISPLAY)
            wait_until("the clipboard to be emptied by the run",
                       lambda: self.clipboard(s) is None, timeout=10)
            owner.wait(timeout=10)  # it gave the clipboard up and ended, as xclip does


if __name__ == "__main__":
    unittest.main(verbosity=2)
