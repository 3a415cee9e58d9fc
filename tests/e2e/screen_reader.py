"""Orca, the screen reader of GNOME and Debian, run headless beside the program in a Session
with accessibility: what it would say is read from its debug log, where Orca writes each
utterance ("SPEECH OUTPUT: '...'") before handing it to its speech server.

Orca is started with braille off (or it waits for a braille service) and with a speech server
of this folder's own that speaks nothing (with no audio device, speech-dispatcher blocks). It
ignores SIGTERM and is ended with SIGKILL, by its pid, through the session's tear-down. Only one
Orca runs per user on a machine, so tests that use it run one at a time (CTest runs every
end-to-end test serially).
"""

import os
import re
import shutil
import subprocess
import tempfile
import time

from harness import Timeout, wait_until

START_SECONDS = 60     # Orca's first words come about 1.5 s after its start on a quiet machine
SPEECH_SECONDS = 20    # from a key press to what Orca says about it, on a loaded machine

# "SPEECH OUTPUT: 'The Ruling Planet Jupiter label.'{'established': False}": the utterance, then
# the voice it was given, if any.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: ?\{.*\})?\s*$")

SILENT_SERVER = '''\
"""A speech server for Orca that speaks nothing: Orca logs every utterance itself."""

from orca import speechserver


class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return "silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        pass

    def getInfo(self):
        return ["silent", "silent"]

    def getVoiceFamilies(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        pass

    def speakCharacter(self, character, acss=None):
        pass

    def speakKeyEvent(self, event, acss=None):
        pass

    def sayAll(self, utteranceIterator, progressCallback):
        for _ in utteranceIterator:
            pass

    def stop(self):
        pass

    def shutdown(self):
        pass

    def reset(self, text=None, acss=None):
        pass
'''

# Read by Orca at start from its preferences folder: the silent server, and a debug log that is
# written line by line, so that nothing is lost when Orca is killed.
CUSTOMIZATIONS = '''\
import orca.debug
import orca.settings

orca.settings.enableKeyEcho = False  # the keys the test presses are no speech of the program's
orca.settings.speechServerFactory = "lindenmere_silent_speech"
orca.settings.speechFactoryModules = ["lindenmere_silent_speech"]
if orca.debug.debugFile is not None:
    name = orca.debug.debugFile.name
    orca.debug.debugFile.flush()
    orca.debug.debugFile = open(name, "a", buffering=1)
'''


class ScreenReader:
    """Orca for one session, in the session's home folder. Its process is killed at once with
    the session's programs, whatever happens to the test (it ignores SIGTERM)."""

    def __init__(self, session):
        self.session = session
        self.folder = tempfile.mkdtemp(prefix="orca-", dir=session.home)
        self.log = os.path.join(self.folder, "orca-debug.log")
        prefs = os.path.join(self.folder, "prefs")
        modules = os.path.join(self.folder, "modules")
        os.makedirs(prefs)
        os.makedirs(modules)
        with open(os.path.join(modules, "lindenmere_silent_speech.py"), "w") as f:
            f.write(SILENT_SERVER)
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as f:
            f.write(CUSTOMIZATIONS)
        env = dict(session.env)
        env["PYTHONPATH"] = modules
        out = open(os.path.join(self.folder, "orca-output.log"), "wb")
        with out:
            self.process = subprocess.Popen(
                ["orca", "--user-prefs", prefs, "-d", "braille", "-d", "braille-monitor",
                 "--debug-file", self.log], env=env, stdout=out, stderr=subprocess.STDOUT)
        session.programs.append(self.process)
        wait_until("Orca's first words", lambda: self._started(), timeout=START_SECONDS)

    def _started(self):
        if self.process.poll() is not None:
            raise RuntimeError("Orca ended at start with status %d; see %s" % (
                self.process.returncode, os.path.join(self.folder, "orca-output.log")))
        return bool(self.spoken())

    def spoken(self):
        """Everything Orca has said so far, one utterance an item."""
        if self.process.poll() is not None:
            raise RuntimeError("Orca died (status %d)" % self.process.returncode)
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return [m.group(1) for m in map(SPEECH.search, f) if m]
        except FileNotFoundError:
            return []

    def mark(self):
        """A place in what Orca says, for spoken_since()."""
        return len(self.spoken())

    def spoken_since(self, mark):
        return self.spoken()[mark:]

    def wait_for(self, text, since, timeout=SPEECH_SECONDS):
        """Waits until Orca has said something containing `text` after `since`; returns all it
        said since then. Fails, quoting what it did say, if it never does."""
        deadline = time.monotonic() + timeout
        while True:
            said = self.spoken_since(since)
            if any(text in utterance for utterance in said):
                return said
            if time.monotonic() > deadline:
                raise Timeout("Orca did not say %r within %.0f s; it said: %r" % (
                    text, timeout, said))
            time.sleep(0.05)

    def wait_quiet(self, since, quiet=0.4, timeout=SPEECH_SECONDS):
        """Waits until Orca has said something after `since` and then nothing for `quiet`
        seconds; returns what it said. Fails if it says nothing at all."""
        deadline = time.monotonic() + timeout
        count, settled = -1, None
        while True:
            said = self.spoken_since(since)
            now = time.monotonic()
            if len(said) != count:
                count, settled = len(said), now
            elif said and now - settled >= quiet:
                return said
            if now > deadline:
                if said:
                    return said
                raise Timeout("Orca said nothing within %.0f s" % timeout)
            time.sleep(0.05)

    def keep_log(self, name):
        """Copies Orca's speech so far into the session's artefacts, for a person to read."""
        if self.session.artefacts:
            os.makedirs(self.session.artefacts, exist_ok=True)
            with open(os.path.join(self.session.artefacts, name), "w") as f:
                f.write("\n".join(self.spoken()) + "\n")
            shutil.copy(self.log, os.path.join(self.session.artefacts, name + ".debug"))
