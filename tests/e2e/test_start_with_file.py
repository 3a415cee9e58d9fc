"""Starts with a file, as a person or a file manager makes them, where the wrong file could be
opened or a start turned away: a name with a line feed, ".." after a symbolic link, a working
folder that was removed, a name after "--" that the toolkit knows as an option, callers that
hold the socket idle, twenty starts at once, the farewell dialog being up, a relative
XDG_RUNTIME_DIR, a name near the system's longest path that is not UTF-8, and a copy that ends
after its lock was deleted and a later copy took one."""

import os
import pwd
import socket
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import (ANNA_AND_BOB, DISPLAY_WIDTH, MAIN_WIDTH, ZED_AND_YVONNE,  # noqa: E402
                     Session, saved_file, wait_until)

BINARY = os.environ["LINDENMERE_BINARY"]
ARTEFACTS = os.environ.get("LINDENMERE_ARTEFACTS")
CARA_AND_DAN = ["CARA", "1", "January", "1990", "DAN", "2", "February", "1992"]
FAREWELL_WIDTH = 741
NOT_OPENED = 2  # the exit status of a start whose file was not opened
START_SECONDS = 30  # a start that hands its file over ends within this, on a loaded machine


class StartWithFile(unittest.TestCase):
    def answer_message(self, s, program, *texts, status=NOT_OPENED):
        """The start's own message box says each of `texts`; once answered, the start ends with
        `status`."""
        box = s.wait_window("Lindenmere", pid=program.pid)
        for text in texts:
            s.wait_contained(text)
        s.key("Return", window=box)
        self.assertEqual(program.wait(timeout=START_SECONDS), status, s.output(program))

    def handed_over(self, s, program):
        self.assertEqual(program.wait(timeout=START_SECONDS), 0, s.output(program))
        self.assertEqual(s.windows(pid=program.pid), [])

    def start_in_removed_folder(self, s, name):
        """Starts the program with the relative `name` from a working folder that is removed
        just before, so that getcwd fails in the program."""
        folder = os.path.join(s.home, "gone")
        os.mkdir(folder)
        log = open(s.log_of(len(s.programs)), "wb")
        with log:
            program = subprocess.Popen(
                ["sh", "-c", 'cd "$1" && rmdir "$1" && exec "$2" "$3"', "sh", folder, s.binary,
                 name], env=s.env, stdout=log, stderr=subprocess.STDOUT)
        s.programs.append(program)
        return program

    def test_names_as_the_system_reads_them(self):
        with Session(BINARY, ARTEFACTS, accessibility=True) as s:
            # A line feed in a name: "t.lnd\nx.lnd" is its own file, not "t.lnd".
            saved_file(os.path.join(s.home, "t.lnd"), ANNA_AND_BOB)
            broken = saved_file(os.path.join(s.home, "t.lnd\nx.lnd"), ZED_AND_YVONNE)
            # ".." after a link: the system goes back from where the link points.
            os.makedirs(os.path.join(s.home, "a"))
            os.makedirs(os.path.join(s.home, "b", "inner"))
            os.symlink(os.path.join(s.home, "b", "inner"), os.path.join(s.home, "a", "link"))
            saved_file(os.path.join(s.home, "a", "p.lnd"), ANNA_AND_BOB)
            saved_file(os.path.join(s.home, "b", "p.lnd"), CARA_AND_DAN)

            first = s.start("a/link/../p.lnd", cwd=s.home)
            s.window_of_width(first.pid, DISPLAY_WIDTH)
            s.wait_shown("CARA's Characteristics")
            self.assertNotIn("ANNA's Characteristics", s.shown_texts())

            second = s.start(broken)
            self.handed_over(s, second)
            s.wait_shown("ZED's Characteristics")
            s.screenshot("start-with-file-line-feed", s.window_of_width(first.pid, DISPLAY_WIDTH))

            # The same ".." handed over, from a start in another folder.
            third = s.start("link/../p.lnd", cwd=os.path.join(s.home, "a"))
            self.handed_over(s, third)
            s.wait_shown("CARA's Characteristics")
            self.assertNotIn("ANNA's Characteristics", s.shown_texts())

            # A start whose working folder is gone cannot say which file a relative name means.
            fourth = self.start_in_removed_folder(s, "p.lnd")
            self.answer_message(s, fourth, 'The file "p.lnd" was not opened.',
                                "The folder it was named in can no longer be found.")
            s.wait_shown("CARA's Characteristics")
            self.assertIsNone(first.poll())
            first.kill()
            first.wait(timeout=10)

            # And without a copy running: the file message over the main window, not /p.lnd.
            fifth = self.start_in_removed_folder(s, "p.lnd")
            box = s.wait_window("Lindenmere", pid=fifth.pid)
            s.wait_shown("Please Check The File.")
            s.screenshot("start-with-file-no-working-folder", box)
            s.key("Return", window=box)
            s.window_of_width(fifth.pid, MAIN_WIDTH)
            fifth.kill()
            fifth.wait(timeout=10)

            # "--" ends the toolkit's options too: "-title" is a file (and, not ending in
            # "lnd", one the program refuses), not the toolkit's window title option.
            saved_file(os.path.join(s.home, "-title"), ANNA_AND_BOB)
            sixth = s.start("--", "-title", cwd=s.home)
            box = s.wait_window("Lindenmere", pid=sixth.pid)
            s.wait_shown("Please Check The File.")
            s.key("Return", window=box)
            s.window_of_width(sixth.pid, MAIN_WIDTH)
            self.assertNotIn("lindenmere:", s.output(sixth))

            # A name near the longest path the system opens, not UTF-8: handed over whole.
            folder = os.fsencode(s.home)
            while len(folder) < 3800:
                folder += b"/" + b"\xe9" * 200
            os.makedirs(folder)
            long_name = saved_file(folder + b"/caf\xe9.lnd", ZED_AND_YVONNE)
            self.assertLess(len(long_name), 4096)
            seventh = s.start(long_name)
            self.handed_over(s, seventh)
            s.window_of_width(sixth.pid, DISPLAY_WIDTH)
            s.wait_shown("ZED's Characteristics")

    def test_no_start_turned_away(self):
        with Session(BINARY, ARTEFACTS, accessibility=True) as s:
            first = s.start()
            s.window_of_width(first.pid, MAIN_WIDTH)
            address = os.path.join(s.runtime, "lindenmere.socket")
            wait_until("the socket", lambda: os.path.exists(address))

            # Eight callers that are greeted and then say nothing.
            idle = []
            try:
                for _ in range(8):
                    caller = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                    idle.append(caller)
                    caller.settimeout(START_SECONDS)
                    caller.connect(address)
                    self.assertEqual(caller.recv(64), b"lindenmere\n")
                pair = saved_file(os.path.join(s.home, "anna.lnd"), ANNA_AND_BOB)
                second = s.start(pair)
                self.handed_over(s, second)
                s.window_of_width(first.pid, DISPLAY_WIDTH)
                s.wait_shown("ANNA's Characteristics")
            finally:
                for caller in idle:
                    caller.close()

            # Twenty starts at once, each with a file of its own: all are handed over.
            names = ["ZED" + chr(ord("A") + i) for i in range(20)]
            starts = []
            for name in names:
                values = [name] + ZED_AND_YVONNE[1:]
                starts.append(s.start(saved_file(os.path.join(s.home, name + ".lnd"), values)))
            deadline = time.monotonic() + 90
            for program in starts:
                left = max(1.0, deadline - time.monotonic())
                self.assertEqual(program.wait(timeout=left), 0, s.output(program))
            wait_until("the last file to be shown",
                       lambda: any("%s's Characteristics" % name in s.shown_texts()
                                   for name in names), timeout=START_SECONDS)
            self.assertEqual(s.windows(name="^Lindenmere$"), [])

            # Once the farewell dialog is up, a start hears that the program is closing.
            s.close_window(s.window_of_width(first.pid, DISPLAY_WIDTH))
            farewell = s.window_of_width(first.pid, FAREWELL_WIDTH)
            late = s.start(pair)
            box = s.wait_window("Lindenmere", pid=late.pid)
            s.wait_contained('The file "%s" was not opened: the program is closing.' % pair)
            s.screenshot("start-with-file-closing")
            s.key("Return", window=box)
            self.assertEqual(late.wait(timeout=START_SECONDS), NOT_OPENED, s.output(late))
            self.assertIsNone(first.poll())
            s.key("Return", window=farewell)
            self.assertEqual(first.wait(timeout=START_SECONDS), 0)

    def test_a_later_copys_lock_and_socket_stay(self):
        """A copy whose lock file was deleted, beside which a second copy then started, leaves
        the second copy's lock and socket alone when it ends normally."""
        with Session(BINARY, ARTEFACTS, accessibility=True) as s:
            lock = os.path.join(s.runtime, "lindenmere.lock")
            address = os.path.join(s.runtime, "lindenmere.socket")
            first = s.start()
            s.window_of_width(first.pid, MAIN_WIDTH)
            wait_until("the first copy's socket", lambda: os.path.exists(address))
            first_socket = os.stat(address).st_ino
            os.remove(lock)
            second = s.start()
            s.window_of_width(second.pid, MAIN_WIDTH)
            wait_until("the second copy's socket",
                       lambda: os.stat(address).st_ino != first_socket)
            made = (os.stat(lock).st_ino, os.stat(address).st_ino)

            s.close_window(s.window_of_width(first.pid, MAIN_WIDTH))
            s.key("Return", window=s.window_of_width(first.pid, FAREWELL_WIDTH))  # Exit
            self.assertEqual(first.wait(timeout=START_SECONDS), 0, s.output(first))
            self.assertEqual((os.stat(lock).st_ino, os.stat(address).st_ino), made)

            # The second copy still holds the lock and takes files.
            pair = saved_file(os.path.join(s.home, "anna.lnd"), ANNA_AND_BOB)
            third = s.start(pair)
            self.handed_over(s, third)
            s.window_of_width(second.pid, DISPLAY_WIDTH)
            s.wait_shown("ANNA's Characteristics")

    def test_relative_runtime_folder_is_ignored(self):
        with Session(BINARY, ARTEFACTS, accessibility=True) as s:
            # The replacement Qt takes for an unset XDG_RUNTIME_DIR lives in the temporary
            # folder: a private one here, so that no other program's lock is in the way.
            temporary = os.path.join(s.home, "tmp")
            os.mkdir(temporary, 0o700)
            s.env["TMPDIR"] = temporary
            s.env["XDG_RUNTIME_DIR"] = "rt"
            starts = []
            for name in ("one", "two"):
                os.makedirs(os.path.join(s.home, name, "rt"), 0o700)
                starts.append(os.path.join(s.home, name))
            first = s.start(cwd=starts[0])
            s.window_of_width(first.pid, MAIN_WIDTH)
            pair = saved_file(os.path.join(s.home, "anna.lnd"), ANNA_AND_BOB)
            second = s.start(pair, cwd=starts[1])
            self.handed_over(s, second)
            s.window_of_width(first.pid, DISPLAY_WIDTH)
            s.wait_shown("ANNA's Characteristics")
            for folder in starts:
                self.assertEqual(os.listdir(os.path.join(folder, "rt")), [])
            user = pwd.getpwuid(os.geteuid()).pw_name
            replacement = os.path.join(temporary, "runtime-" + user)
            self.assertIn("lindenmere.lock", os.listdir(replacement))


if __name__ == "__main__":
    unittest.main(verbosity=2)
