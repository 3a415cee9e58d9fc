"""Runs the benchmarks on a private X display and prints each figure, its ratio to a floor
measured side by side in the same run, and its budget.

Exits 0 when every budget holds and 1 otherwise. A probe that fails (ends with a non-zero
status, prints no figure or a garbled one, or gives a time or size that is not positive) fails
the whole run: it exits 1 with the probe's own message and prints no table, since a figure
that was never measured must not pass for one within its budget.

usage: run_bench.py BUILD_DIR [ROUNDS]
"""

import math
import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402

# How long one probe process may take before it counts as hung.
PROBE_SECONDS = 60
GROWTH_SECONDS = 600
INPROCESS_SECONDS = 300

# Budgets, as ratios to the floor of their row.
STARTUP_BUDGET = 1.10      # against the bare window with one label
MEMORY_BUDGET = 1.15       # against the bare window with one label
COMPARISON_BUDGET = 1.35   # against showing and painting a fresh bare window
REPORT_BUDGET = 1.0        # against showing and painting a fresh bare window
LOOKUP_BUDGET = 2.0        # against reading the same answers from flat arrays
# Resident memory that 250 more comparisons, or 250 more report opens, may add once the first 50
# have settled: in KiB, over all 250, so well under half a KiB each.
GROWTH_LIMIT_KIB = 64


class ProbeFailed(Exception):
    pass


def describe(command):
    return " ".join([os.path.basename(command[0])] + command[1:])


def text_of(stream):
    if isinstance(stream, bytes):
        return stream.decode(errors="replace")
    return stream or ""


def last_words(stderr):
    """What a failed probe said: its own failure message, else the end of its error stream."""
    lines = [line for line in stderr.splitlines() if line.strip()]
    own = [line for line in lines if line.startswith("probe failed:")]
    if own or lines:
        return " / ".join(own or lines[-3:])
    return "it printed nothing on its error stream"


class Probe:
    """A probe process, its figures read line by line from its standard output ("name value").
    It fails loudly (ProbeFailed, with its own words) when it ends with a non-zero status, hangs,
    or never prints a figure asked for; it is killed on the way out whatever happened."""

    def __init__(self, session, command, seconds=PROBE_SECONDS):
        self.command = command
        self.deadline = time.monotonic() + seconds
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen(command, env=session.env, stdout=subprocess.PIPE,
                                        stderr=self.errors)
        self.buffer = b""
        self.figures = {}

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.process.stdout.close()
        self.errors.close()
        return False

    def said(self):
        self.errors.seek(0)
        return last_words(text_of(self.errors.read()))

    def failed(self, what):
        if self.process.poll() is None:
            self.process.kill()
        status = self.process.wait()
        return ProbeFailed("%s %s (%s): %s" % (
            describe(self.command), what,
            "exit status %d" % status if status >= 0 else "signal %d" % -status, self.said()))

    def figure(self, key):
        """The figure `key` as text, waiting for its line."""
        while key not in self.figures:
            left = self.deadline - time.monotonic()
            if left <= 0:
                raise self.failed("gave no %s figure within its time" % key)
            if not select.select([self.process.stdout], [], [], left)[0]:
                continue
            chunk = os.read(self.process.stdout.fileno(), 1 << 16)
            if not chunk:
                raise self.failed("ended without a %s figure" % key)
            self.buffer += chunk
            while b"\n" in self.buffer:
                line, _, self.buffer = self.buffer.partition(b"\n")
                name, _, value = line.decode(errors="replace").partition(" ")
                self.figures[name] = value.strip()
        return self.figures[key]

    def number(self, key):
        text = self.figure(key)
        try:
            value = int(text.split()[0])
        except (ValueError, IndexError):
            raise self.failed("printed a garbled %s figure: %r" % (key, text)) from None
        if value <= 0:
            raise self.failed("printed a %s figure that is not positive: %d" % (key, value))
        return value

    def finish(self):
        """Waits for the probe's end; fails unless it ends well in time."""
        try:
            status = self.process.wait(timeout=max(0.1, self.deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            raise self.failed("did not end within its time") from None
        if status != 0:
            raise self.failed("failed")


def watcher(session, build):
    """A DAMAGE watcher, ready: it reports the first new window painted in full on screen."""
    probe = Probe(session, [os.path.join(build, "bench", "damage_watch")])
    try:
        probe.figure("ready")
    except BaseException:
        probe.__exit__()
        raise
    return probe


def start_up(session, build, command):
    """Nanoseconds from starting `command` to its window painted in full on screen."""
    with watcher(session, build) as watch:
        started = time.monotonic_ns()
        with Probe(session, command) as probe:
            painted = watch.number("painted-ns")
            probe.finish()
        watch.finish()
    took = painted - started
    if took <= 0:
        raise ProbeFailed("%s was painted %d ns before it was started" % (
            describe(command), -took))
    return took


def click(session, build, command):
    """Nanoseconds from a click on the probe's button reaching it to the window it opens
    painted in full on screen."""
    with Probe(session, command) as probe:
        x, y = probe.figure("button").split()
        with watcher(session, build) as watch:
            result = subprocess.run(["xdotool", "mousemove", x, y, "click", "1"], env=session.env,
                                    capture_output=True, text=True, timeout=PROBE_SECONDS)
            if result.returncode != 0:
                raise ProbeFailed("xdotool could not click: %s" % last_words(result.stderr))
            painted = watch.number("painted-ns")
            watch.finish()
        clicked = probe.number("clicked-ns")
        probe.finish()
    took = painted - clicked
    if took <= 0:
        raise ProbeFailed("%s was painted %d ns before its click" % (describe(command), -took))
    return took


def memory(session, command):
    """(peak resident KiB, proportional set KiB) of a probe."""
    with Probe(session, command) as probe:
        figures = probe.number("peak-kib"), probe.number("pss-kib")
        probe.finish()
    return figures


def paired_ratio(values, floors):
    """The median of each value over the floor measured right beside it, and how far apart the
    medians of the odd and the even pairs lie (a share of the ratio): a ratio of medians
    drifts with the machine's speed, paired ratios much less."""
    ratios = [a / b for a, b in zip(values, floors)]
    halves = [statistics.median(ratios[0::2]), statistics.median(ratios[1::2])]
    return statistics.median(ratios), abs(halves[0] - halves[1]) / statistics.median(ratios)


def run_inprocess(session, command):
    """The in-process figures: {name: (value us, floor us or None, ratio or None)}."""
    try:
        result = subprocess.run(command, env=session.env, capture_output=True, text=True,
                                timeout=INPROCESS_SECONDS)
    except subprocess.TimeoutExpired as timeout:
        raise ProbeFailed("%s did not end within %d s (%s)" % (
            describe(command), INPROCESS_SECONDS, last_words(text_of(timeout.stderr)))) from None
    if result.returncode != 0:
        raise ProbeFailed("%s failed with status %d: %s" % (
            describe(command), result.returncode, last_words(result.stderr)))
    out = result.stdout
    figures = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) != 5:
            raise ProbeFailed("%s printed a garbled line: %r" % (describe(command), line))
        try:
            value, floor, ratio = (None if p == "-" else float(p) for p in parts[1:4])
        except ValueError:
            raise ProbeFailed("%s printed a garbled line: %r" % (describe(command), line))
        # The value must be there; a floor or ratio may be "-" (none), but not zero or less.
        if value is None or any(n is not None and not (math.isfinite(n) and n > 0)
                                for n in (value, floor, ratio)):
            raise ProbeFailed("%s printed a figure that is missing or not positive: %r" % (
                describe(command), line))
        figures[parts[0]] = (value, floor, ratio)
    return figures


def growth(session, command):
    """{flow: (resident KiB after the first 50, KiB added by the 250 after them)}."""
    with Probe(session, command, GROWTH_SECONDS) as probe:
        figures = {}
        for flow in ("compare", "report"):
            settled = probe.number("%s-settled-kib" % flow)
            figures[flow] = (settled, probe.number("%s-end-kib" % flow) - settled)
        probe.finish()
    return figures


def measure(build, rounds, steadiness):
    program = os.path.join(build, "bench", "bench_program")
    bare = os.path.join(build, "bench", "bench_bare_window")
    inprocess = os.path.join(build, "bench", "bench_inprocess")
    rows = []  # (figure, value, unit, floor, budget, ratio or None for value / floor)

    with Session(program) as s:
        start_up(s, build, [bare])  # the first start of anything fills caches; not counted
        start_up(s, build, [program])
        # The floor is a bare window of the main window's size with one label: drawing any
        # text at all costs the font configuration, the font database and glyphs, which no
        # program with words on its window can skip. The text-free bare window is shown for
        # reference.
        starts = {"program": [], "bare": [], "text": []}
        for _ in range(rounds):  # alternated, so drift hits all alike
            starts["bare"].append(start_up(s, build, [bare]))
            starts["text"].append(start_up(s, build, [bare, "start", "text"]))
            starts["program"].append(start_up(s, build, [program]))

        floor = statistics.median(starts["text"]) / 1e6
        ratio, spread = paired_ratio(starts["program"], starts["text"])
        steadiness.append(("start-up", spread))
        rows.append(("start-up to frmMain painted on screen (median of %d pairs)" % rounds,
                     statistics.median(starts["program"]) / 1e6, "ms", floor, STARTUP_BUDGET,
                     ratio))
        rows.append(("  reference: bare window without text",
                     statistics.median(starts["bare"]) / 1e6, "ms", floor, None,
                     paired_ratio(starts["bare"], starts["text"])[0]))

        clicks = {"program": [], "text": []}
        for _ in range(max(5, rounds // 2)):
            clicks["text"].append(click(s, build, [bare, "click", "text"]))
            clicks["program"].append(click(s, build, [program, "click"]))
        ratio, spread = paired_ratio(clicks["program"], clicks["text"])
        steadiness.append(("first click", spread))
        rows.append(("first comparison of a session, click to result painted on screen "
                     "(median of %d pairs)" % len(clicks["text"]),
                     statistics.median(clicks["program"]) / 1e6, "ms",
                     statistics.median(clicks["text"]) / 1e6, None, ratio))

        peaks = {"program": [], "bare": [], "text": []}
        for _ in range(7):
            peaks["bare"].append(memory(s, [bare, "memory"]))
            peaks["text"].append(memory(s, [bare, "memory", "text"]))
            peaks["program"].append(memory(s, [program, "memory"]))
        for index, what, budget in ((0, "peak resident memory", MEMORY_BUDGET),
                                    (1, "proportional set size", None)):
            values = {name: [p[index] for p in runs] for name, runs in peaks.items()}
            ratio, spread = paired_ratio(values["program"], values["text"])
            steadiness.append((what, spread))
            floor = statistics.median(values["text"]) / 1024
            rows.append(("%s after a visit (median of 7 pairs)" % what,
                         statistics.median(values["program"]) / 1024, "MiB", floor, budget,
                         ratio))
            rows.append(("  reference: bare window without text",
                         statistics.median(values["bare"]) / 1024, "MiB", floor, None,
                         paired_ratio(values["bare"], values["text"])[0]))

        for flow, (settled, added) in growth(s, [program, "growth"]).items():
            rows.append(("%s: 250 more after the first 50 add (KiB)" % (
                "comparisons" if flow == "compare" else "report opens"),
                added, "KiB", None, GROWTH_LIMIT_KIB, None))

        figures = run_inprocess(s, [inprocess])
        names = [
            ("comparison-run", "comparison run, click to result painted (median of 81)",
             COMPARISON_BUDGET),
            ("comparison-first-run", "  the first comparison run of the session", None),
            ("report-compose", "composing the report into the view", REPORT_BUDGET),
            ("report-print-pdf", "printing the report to PDF", None),
            ("core-lookups", "366 sign and 169 verdict lookups", LOOKUP_BUDGET),
            ("file-save", "saving a comparison file", None),
            ("file-open", "opening a comparison file", None),
        ]
        for name, title, budget in names:
            if name not in figures:
                raise ProbeFailed("%s printed no %s figure" % (describe([inprocess]), name))
            value, floor, ratio = figures[name]
            if budget is not None and floor is None:
                raise ProbeFailed("%s printed no floor for %s" % (describe([inprocess]), name))
            rows.append((title, value / 1000, "ms", floor and floor / 1000, budget, ratio))
    return rows


def shown(value, unit):
    if unit == "KiB":
        return "%d KiB" % value
    # Sub-millisecond figures read better in microseconds.
    if unit == "ms" and value < 0.1:
        return "%.3f us" % (value * 1000)
    return "%.3f %s" % (value, unit)


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 31
    steadiness = []
    try:
        rows = measure(build, rounds, steadiness)
    except ProbeFailed as failure:
        print("benchmark failed, no figures: %s" % failure, file=sys.stderr)
        return 1

    missed = []
    print("| figure | value | floor | ratio | budget | |")
    print("|---|---|---|---|---|---|")
    for title, value, unit, floor, budget, ratio in rows:
        if floor:
            ratio = ratio if ratio else value / floor
            ok = budget is None or ratio <= budget
            if not ok:
                missed.append(title.strip())
            print("| %s | %s | %s | %.2f | %s | %s |" % (
                title, shown(value, unit), shown(floor, unit), ratio,
                "<= %.2f" % budget if budget else "-",
                ("ok" if ok else "MISSED") if budget else ""))
        elif budget:
            ok = value < budget
            if not ok:
                missed.append(title.strip())
            print("| %s | %s | - | - | < %s %s | %s |" % (
                title, shown(value, unit), budget, unit, "ok" if ok else "MISSED"))
        else:
            print("| %s | %s | - | - | - | |" % (title, shown(value, unit)))
    print()
    print("How steady: the medians of the odd and of the even pairs differ by " + ", ".join(
        "%.1f %% (%s)" % (100 * spread, what) for what, spread in steadiness))
    if missed:
        print("budget missed: %s" % "; ".join(missed), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
