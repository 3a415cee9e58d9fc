"""The project's source tree as the package tests use it: where it is, and copies of it without
the build folders, which are no part of the source (as packaging/build_deb.sh copies it)."""

import os
import shutil
import signal
import subprocess

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NOT_SOURCE = {"build", ".git"}


def copy_source(target, leave_out=(), fresh_times=False):
    """Copies the source tree to `target`, leaving out the build folders and the top-level
    entries named in `leave_out`. With `fresh_times` every file is written anew and carries the
    time of the copy instead of that of the checkout."""
    left_out = NOT_SOURCE | set(leave_out)
    shutil.copytree(SOURCE, target, copy_function=shutil.copy if fresh_times else shutil.copy2,
                    ignore=lambda folder, names: left_out if folder == SOURCE else set())
    return target


def run(args, **kwargs):
    """Runs a tool, its output captured as text; a tool that is not installed fails the test
    with a hint rather than an error."""
    try:
        return subprocess.run(args, capture_output=True, text=True, **kwargs)
    except FileNotFoundError:
        raise AssertionError("%s is not installed (`make test` installs it)" % args[0]) from None


def built_package():
    """The package `make package` built, which `make test` names in LINDENMERE_DEB."""
    deb = os.environ.get("LINDENMERE_DEB", "")
    if not deb or not os.path.isfile(deb):
        raise AssertionError("LINDENMERE_DEB names no package (%r); `make test` builds it with "
                             "`make package` and passes it in" % deb)
    return deb


def run_bounded(args, seconds, what, **kwargs):
    """Runs a long job (a whole build, autopkgtest) in a process group of its own and returns its
    exit status; when it is not done within `seconds`, kills the whole group, so that nothing it
    started runs on, and fails."""
    try:
        job = subprocess.Popen(args, start_new_session=True, **kwargs)
    except FileNotFoundError:
        raise AssertionError("%s is not installed (`make test` installs it)" % args[0]) from None
    try:
        return job.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        os.killpg(job.pid, signal.SIGKILL)
        job.wait()
        raise AssertionError("%s did not end within %d s" % (what, seconds)) from None
    finally:
        if job.poll() is None:
            os.killpg(job.pid, signal.SIGKILL)
            job.wait()
