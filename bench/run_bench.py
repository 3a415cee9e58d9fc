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
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402

# How long one probe process may take before it counts as hung.
PROBE_SECONDS = 60
INPROCESS_SECONDS = 300

# Budgets, as ratios to the floor of their row.
STARTUP_BUDGET = 1.15      # against the bare window with one label
MEMORY_BUDGET = 1.30       # against the bare window with one label
COMPARISON_BUDGET = 1.35   # against showing and painting a fresh bare window
REPORT_BUDGET = 1.0        # against showing and painting a fresh bare window
LOOKUP_BUDGET = 2.0        # against reading the same answers from flat arrays


class ProbeFailed(Exception):
    pass


def describe(command):
    return " ".join([os.path.basename(command[0])] + command[1:])


def text_of(stream):
    if isinstance(stream, bytes):
        return stream.decode(errors="replace")
    return stream or ""


def run_checked(session, command, seconds):
    """Runs a probe to its end; its standard output, or ProbeFailed with its own words."""
    try:
        result = subprocess.run(command, env=session.env, capture_output=True, text=True,
                                timeout=seconds)
    except subprocess.TimeoutExpired as timeout:
        raise ProbeFailed("%s did not end within %d s (%s)" % (
            describe(command), seconds, last_words(text_of(timeout.stderr)))) from None
    if result.returncode != 0:
        status = ("exit status %d" % result.returncode if result.returncode > 0
                  else "signal %d" % -result.returncode)
        raise ProbeFailed("%s failed with %s: %s" % (
            describe(command), status, last_words(result.stderr)))
    return result.stdout


def last_words(stderr):
    """What a failed probe said: its own failure message, else the end of its error stream."""
    lines = [line for line in stderr.splitlines() if line.strip()]
    own = [line for line in lines if line.startswith("probe failed:")]
    if own or lines:
        return " / ".join(own or lines[-3:])
    return "it printed nothing on its error stream"


def positive_int(command, figures, key):
    text = figures.get(key)
    if text is None:
        raise ProbeFailed("%s printed no %s figure" % (describe(command), key))
    try:
        value = int(text)
    except ValueError:
        raise ProbeFailed("%s printed a garbled %s figure: %r" % (describe(command), key, text))
    if value <= 0:
        raise ProbeFailed("%s printed a %s figure that is not positive: %d" % (
            describe(command), key, value))
    return value


def run_probe(session, command, memory=False):
    """Starts a probe process; returns (start-up ns, peak KiB or None)."""
    started = time.monotonic_ns()
    out = run_checked(session, command, PROBE_SECONDS)
    figures = {}
    for line in out.splitlines():
        key, _, value = line.partition(" ")
        figures[key] = value.strip()
    painted = positive_int(command, figures, "painted-ns")
    took = painted - started
    if took <= 0:
        raise ProbeFailed("%s says it was painted %d ns before it was started" % (
            describe(command), -took))
    return took, positive_int(command, figures, "peak-kib") if memory else None


def run_inprocess(session, command):
    """The in-process figures: {name: (value us, floor us or None, ratio or None)}."""
    out = run_checked(session, command, INPROCESS_SECONDS)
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


def measure(build, rounds):
    program = os.path.join(build, "bench", "bench_program")
    bare = os.path.join(build, "bench", "bench_bare_window")
    inprocess = os.path.join(build, "bench", "bench_inprocess")
    rows = []  # (figure, value, unit, floor, budget, ratio or None for value / floor)

    with Session(program) as s:
        run_probe(s, [bare])  # the first start of anything fills caches; not counted
        run_probe(s, [program])
        # The floor is a bare window of the main window's size with one label: drawing any
        # text at all costs the font configuration, the font database and glyphs, which no
        # program with words on its window can skip. The text-free bare window is shown for
        # reference.
        starts = {"program": [], "bare": [], "text": []}
        for _ in range(rounds):  # alternated, so drift hits all alike
            starts["bare"].append(run_probe(s, [bare])[0])
            starts["text"].append(run_probe(s, [bare, "text"])[0])
            starts["program"].append(run_probe(s, [program])[0])

        def paired(name):
            # Each start against the one-label window started right beside it: the median of
            # these ratios is steadier than a ratio of medians when the machine's speed drifts.
            return statistics.median(a / b for a, b in zip(starts[name], starts["text"]))

        floor = statistics.median(starts["text"]) / 1e6
        rows.append(("start-up to frmMain painted (median of %d)" % rounds,
                     statistics.median(starts["program"]) / 1e6, "ms", floor, STARTUP_BUDGET,
                     paired("program")))
        rows.append(("  reference: bare window without text",
                     statistics.median(starts["bare"]) / 1e6, "ms", floor, None,
                     paired("bare")))

        peaks = {"program": [], "bare": [], "text": []}
        for _ in range(5):
            peaks["bare"].append(run_probe(s, [bare, "memory"], memory=True)[1])
            peaks["text"].append(run_probe(s, [bare, "memory", "text"], memory=True)[1])
            peaks["program"].append(run_probe(s, [program, "memory"], memory=True)[1])
        floor = statistics.median(peaks["text"]) / 1024
        rows.append(("peak memory after a visit (median of 5)",
                     statistics.median(peaks["program"]) / 1024, "MiB", floor, MEMORY_BUDGET,
                     None))
        rows.append(("  reference: bare window without text",
                     statistics.median(peaks["bare"]) / 1024, "MiB", floor, None, None))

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
    # Sub-millisecond figures read better in microseconds.
    if unit == "ms" and value < 0.1:
        return "%.3f us" % (value * 1000)
    return "%.3f %s" % (value, unit)


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    try:
        rows = measure(build, rounds)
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
        else:
            print("| %s | %s | - | - | - | |" % (title, shown(value, unit)))
    if missed:
        print("budget missed: %s" % "; ".join(missed), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
