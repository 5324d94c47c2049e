#!/usr/bin/python3
"""Scores model images on the held-out take with each image's own float32 inference (nvmd.run)
against its target render, after the receptive-field warm-up, and prints the report's table.

Usage: evaluate.py [--models DIR] [--jobs N] [--check REPORT.md]

--check compares the figures with the table of a report and fails when one differs by more
than its rounding allows. Needs numpy and scipy only (no torch); takes a few minutes.
"""

import argparse
import os
import re
import sys
from concurrent.futures import ProcessPoolExecutor

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import dataset  # noqa: E402
import measures as M  # noqa: E402
import nvmd  # noqa: E402
import targets  # noqa: E402
from slots import SLOTS  # noqa: E402

COLUMNS = ["ESR", "ESR > 8 kHz", "energy > 12 kHz, dB", "DC, dBFS", "target DC, dBFS", "aliasing, dB",
           "target aliasing, dB"]
# How far a figure may move and still be the reported one: ratios by a relative part, dB absolutely.
TOLERANCE = [("relative", 0.02), ("relative", 0.02), ("absolute", 0.15), ("absolute", 0.5),
             ("absolute", 0.5), ("absolute", 0.5), ("absolute", 0.5)]


def held_out_figures(model, xv, target):
    """ESR, ESR above 8 kHz, energy above 12 kHz and DC of a model on a take and its target."""
    y, t = nvmd.run(model, xv)[dataset.CONTEXT:], target[dataset.CONTEXT:]
    # The engine primes a model on silence, so its answer to silence is the DC it idles at.
    idle = nvmd.run(model, np.zeros(dataset.CONTEXT + 64, np.float32))[-1]
    return [M.esr(y, t), M.band_esr(y, t), M.band_energy_db(y, t), max(M.phrase_dc_dbfs(y), M.dbfs(idle))]


def figures(job):
    """The report's figures for one slot: (file name, role, model directory) -> list of numbers."""
    name, role, model_dir = job
    model = nvmd.read(os.path.join(model_dir, name))
    _, _, xv, target = dataset.takes(role)

    def worst_alias(render):
        return max(M.alias_db(render(M.alias_probe(f)), f) for f in M.ALIAS_NOTES_HZ)

    return held_out_figures(model, xv, target) + [M.phrase_dc_dbfs(target[dataset.CONTEXT:]),
                                                  worst_alias(lambda x: nvmd.run(model, x)),
                                                  worst_alias(lambda x: targets.render(role, x))]


def formatted(values):
    return ["%.4f" % values[0], "%.3f" % values[1]] + ["%.1f" % v for v in values[2:]]


def table(results):
    lines = ["| slot | image | " + " | ".join(COLUMNS) + " |", "|---|---|" + "---|" * len(COLUMNS)]
    for slot, ((name, _), values) in enumerate(zip(SLOTS, results)):
        lines.append("| %d | %s | %s |" % (slot, name, " | ".join(formatted(values))))
    return "\n".join(lines)


def reported(path):
    """The figures of a report's table, by image name."""
    rows = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) == 2 + len(COLUMNS) and re.fullmatch(r"model-\d\d-.*\.snmodel", cells[1]):
                rows[cells[1]] = [float(c) for c in cells[2:]]
    return rows


def differences(results, report):
    out = []
    for (name, _), values in zip(SLOTS, results):
        if name not in report:
            out.append("%s is not in the report" % name)
            continue
        for column, value, wanted, (kind, allowed) in zip(COLUMNS, values, report[name], TOLERANCE):
            off = abs(value - wanted) / max(abs(wanted), 1e-12) if kind == "relative" else abs(value - wanted)
            if off > allowed:
                out.append("%s: %s is %.4g, the report says %.4g" % (name, column, value, wanted))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--models", default=os.path.join(HERE, "..", "..", "resources", "models"))
    ap.add_argument("--jobs", type=int, default=1)
    ap.add_argument("--check", metavar="REPORT")
    args = ap.parse_args()
    with ProcessPoolExecutor(args.jobs) as pool:
        results = list(pool.map(figures, [(name, role, args.models) for name, role in SLOTS]))
    print(table(results), flush=True)
    if args.check:
        problems = differences(results, reported(args.check))
        for p in problems:
            print("evaluate: " + p, file=sys.stderr)
        return 1 if problems else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
