"""A second local user for one test, and an intruder that runs as that user: it plants folders,
empty lock files and listening sockets where it is told, greets every caller as the program
would, and logs every connection and every byte it hears.

The second user is a user and group id that no account, group or process of this machine has:
setpriv runs the intruder as that id directly. No account is made, so the machine is left as it
was, also when a test is killed half way."""

import grp
import os
import pwd
import random
import shutil
import subprocess

from harness import read_line

# Where the id is chosen: ordinary users' ids, below the ranges handed out as subordinate ids.
IDS = range(50000, 60000)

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
    """Why no second user can be had and used here, or None."""
    if os.geteuid() != 0:
        return "needs root: it runs a process as a second user with setpriv"
    if shutil.which("setpriv") is None:
        return "needs setpriv to run a process as a second user"
    return None


def _in_use(number):
    """Whether an account, a group or a running process has this id."""
    for lookup in (pwd.getpwuid, grp.getgrgid):
        try:
            lookup(number)
            return True
        except KeyError:
            pass
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/status" % pid) as f:
                ids = [line.split()[1:] for line in f if line.startswith(("Uid:", "Gid:"))]
        except OSError:
            continue  # it ended meanwhile
        if any(str(number) in found for found in ids):
            return True
    return False


class OtherUser:
    def __enter__(self):
        free = next((n for n in random.sample(IDS, 50) if not _in_use(n)), None)
        if free is None:
            raise RuntimeError("no free user id among 50 tried in %d-%d" % (IDS[0], IDS[-1]))
        self.uid = self.gid = free
        self.processes = []
        return self

    def __exit__(self, *exc):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
            process.wait(timeout=10)
            process.stdout.close()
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
