"""A second local user, made with useradd for one test and removed after it even when the test
fails, and an intruder that runs as that user: it plants folders, empty lock files and listening
sockets where it is told, greets every caller as the program would, and logs every connection
and every byte it hears."""

import os
import pwd
import secrets
import shutil
import subprocess
import time

from harness import read_line

# Every user made here is named so; one left by a test that was killed is removed next time.
PREFIX = "lindenmere-e2e-"
COMMAND_SECONDS = 60

INTRUDER = r'''
import os, select, socket, sys
log = open(sys.argv[1], "a", buffering=1)
listening = []
for plan in sys.argv[2:]:
    kind, path = plan.split(":", 1)
    if kind == "folder":
        os.makedirs(path, exist_ok=True)
        os.chmod(path, 0o777)
    elif kind == "lock":
        open(path, "w").close()
        os.chmod(path, 0o666)
    elif kind == "socket":
        server = socket.socket(socket.AF_UNIX)
        server.bind(path)
        os.chmod(path, 0o777)
        server.listen(16)
        listening.append(server)
print("ready", flush=True)
while True:
    for server in select.select(listening, [], [])[0]:
        caller = server.accept()[0]
        log.write("connected at %s\n" % server.getsockname())
        caller.settimeout(3)
        heard = b""
        try:
            caller.sendall(b"lindenmere\n")
            while not heard.endswith(b"\n"):
                chunk = caller.recv(4096)
                if not chunk:
                    break
                heard += chunk
            if heard:
                caller.sendall(b"ok\n")
        except OSError:
            pass
        if heard:
            log.write("heard %r\n" % heard)
        caller.close()
'''


def missing_for_a_second_user():
    """Why no second user can be made and used here, or None."""
    if os.geteuid() != 0:
        return "needs root: it makes a second user with useradd and runs a process as that user"
    for tool in ("useradd", "userdel", "setpriv"):
        if shutil.which(tool) is None:
            return "needs %s to make and use a second user" % tool
    return None


def _run(args):
    # useradd and userdel wait for no one: another test may hold the lock on /etc/passwd.
    for _ in range(20):
        result = subprocess.run(args, capture_output=True, text=True, timeout=COMMAND_SECONDS)
        if result.returncode == 0 or "lock" not in result.stderr:
            return result
        time.sleep(0.5)
    return result


def remove_left_over_users():
    for entry in pwd.getpwall():
        if entry.pw_name.startswith(PREFIX):
            _run(["userdel", entry.pw_name])


class OtherUser:
    def __enter__(self):
        remove_left_over_users()
        self.name = PREFIX + secrets.token_hex(4)
        self.processes = []
        made = _run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                     "--shell", "/usr/sbin/nologin", self.name])
        if made.returncode != 0:
            raise RuntimeError("useradd failed: " + made.stderr.strip())
        try:
            entry = pwd.getpwnam(self.name)
            self.uid, self.gid = entry.pw_uid, entry.pw_gid
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
            process.wait(timeout=10)
            process.stdout.close()
        removed = _run(["userdel", self.name])
        if removed.returncode != 0:
            raise RuntimeError("userdel %s failed: %s" % (self.name, removed.stderr.strip()))
        return False

    def start_intruder(self, log, plans):
        """Runs the intruder as this user with its `plans` ("folder:PATH", "lock:PATH",
        "socket:PATH", carried out in order), logging to `log`; returns once it has carried
        them out and listens."""
        process = subprocess.Popen(
            ["setpriv", "--reuid=%d" % self.uid, "--regid=%d" % self.gid, "--clear-groups",
             "/usr/bin/python3", "-c", INTRUDER, log, *plans],
            env={"PATH": "/usr/bin:/bin", "PYTHONDONTWRITEBYTECODE": "1"}, cwd="/",
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        line, _ = read_line(process, b"", 20, "the intruder", "ready line")
        if line != b"ready":
            raise RuntimeError("the intruder said %r instead of ready" % line)
        return process
