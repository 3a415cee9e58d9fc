"""Runs the benchmarks on a private X display and prints each figure, its ratio to the
toolkit's floor measured side by side, and its budget. Exits 1 when a budget is missed.

usage: run_bench.py BUILD_DIR [ROUNDS]
"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402


def run_probe(session, command):
    """Starts a probe process; returns (start-up ns, peak KiB)."""
    started = time.monotonic_ns()
    result = subprocess.run(command, env=session.env, capture_output=True, text=True,
                            timeout=120)
    figures = dict(line.split(" ", 1) for line in result.stdout.splitlines() if " " in line)
    if "painted-ns" not in figures:
        raise RuntimeError("%s printed no figures: %s" % (command, result.stdout + result.stderr))
    return int(figures["painted-ns"]) - started, int(figures.get("peak-kib", "0"))


def main():
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    program = os.path.join(build, "bench", "bench_program")
    bare = os.path.join(build, "bench", "bench_bare_window")
    inprocess = os.path.join(build, "bench", "bench_inprocess")
    rows = []  # (figure, value, unit, floor, budget[, ratio when measured in pairs])

    with Session(program) as s:
        run_probe(s, [bare])  # the first start of anything fills caches; not counted
        run_probe(s, [program])
        # Besides the bare window, a bare window with one label: what drawing any text at all
        # adds (the font database and glyphs), shown for reference, not budgeted.
        starts = {"program": [], "bare": [], "text": []}
        for _ in range(rounds):  # alternated, so drift hits all alike
            starts["bare"].append(run_probe(s, [bare])[0])
            starts["text"].append(run_probe(s, [bare, "text"])[0])
            starts["program"].append(run_probe(s, [program])[0])
        floor = statistics.median(starts["bare"]) / 1e6
        value = statistics.median(starts["program"]) / 1e6

        def paired(name):
            # Each start against the bare window started just before it: the median of these
            # ratios is steadier than a ratio of medians when the machine's speed drifts.
            return statistics.median(a / b for a, b in zip(starts[name], starts["bare"]))

        rows.append(("start-up to frmMain painted (median of %d)" % rounds, value, "ms",
                     floor, 1.3, paired("program")))
        rows.append(("  reference: bare window with one label", statistics.median(starts["text"])
                     / 1e6, "ms", floor, None, paired("text")))

        peaks = {"program": [], "bare": [], "text": []}
        for _ in range(5):
            peaks["bare"].append(run_probe(s, [bare, "memory"])[1])
            peaks["text"].append(run_probe(s, [bare, "memory", "text"])[1])
            peaks["program"].append(run_probe(s, [program, "memory"])[1])
        rows.append(("peak memory after a visit (median of 5)",
                     statistics.median(peaks["program"]) / 1024, "MiB",
                     statistics.median(peaks["bare"]) / 1024, 1.3))
        rows.append(("  reference: bare window with one label",
                     statistics.median(peaks["text"]) / 1024, "MiB",
                     statistics.median(peaks["bare"]) / 1024, None))

        result = subprocess.run([inprocess], env=s.env, capture_output=True, text=True,
                                timeout=300)
        names = {
            "comparison-run": ("comparison run, click to result painted (median of 81)", 1.0),
            "comparison-first-run": ("  the first comparison run of the session", None),
            "report-compose": ("composing the report into the view", 1.0),
            "report-print-pdf": ("printing the report to PDF", None),
            "core-lookups": ("366 sign and 169 verdict lookups", 2.0),
            "file-save": ("saving a comparison file", None),
            "file-open": ("opening a comparison file", None),
        }
        for line in result.stdout.splitlines():
            parts = line.split()
            if parts and parts[0] in names:
                title, budget = names[parts[0]]
                floor = None if parts[2] == "-" else float(parts[2])
                ratio = None if parts[3] == "-" else float(parts[3])
                rows.append((title, float(parts[1]) / 1000, "ms", floor and floor / 1000, budget,
                             ratio))
        if result.returncode != 0:
            print(result.stdout, result.stderr)
            return 1

    def shown(value, unit):
        # Sub-millisecond figures read better in microseconds.
        if unit == "ms" and value < 0.1:
            return "%.3f us" % (value * 1000)
        return "%.3f %s" % (value, unit)

    missed = False
    print("| figure | value | floor | ratio | budget | |")
    print("|---|---|---|---|---|---|")
    for title, value, unit, floor, budget, *paired in rows:
        if floor:
            ratio = paired[0] if paired and paired[0] else value / floor
            ok = budget is None or ratio <= budget
            missed |= not ok
            print("| %s | %s | %s | %.2f | %s | %s |" % (
                title, shown(value, unit), shown(floor, unit), ratio,
                "<= %.1f" % budget if budget else "-", "ok" if ok else "MISSED"))
        else:
            print("| %s | %s | - | - | - | |" % (title, shown(value, unit)))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
