#!/usr/bin/python3
"""How far apart the tone references are: for every rendered profile its nearest neighbour's
distance, the RMS over the 128 bands of the difference of the two linked rows (row means
removed), in dB. Prints the median and the closest pairs; with --check fails when the median
is under 2 dB or a pair not listed in SHARED is under 0.75 dB.

    python3 tools/content/profile_distances.py [--check] [spectra.json]
"""

import json
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
# Pairs of profiles that the table means to sound alike: none so far.
SHARED = set()


def distances(profiles):
    ids = sorted(profiles)
    rows = np.array([profiles[i][0] for i in ids], np.float64)
    rows -= rows.mean(axis=1, keepdims=True)
    d = np.sqrt(((rows[:, None, :] - rows[None, :, :]) ** 2).mean(axis=2))
    np.fill_diagonal(d, np.inf)
    return ids, d


def main():
    args = [a for a in sys.argv[1:] if a != "--check"]
    path = args[0] if args else os.path.join(HERE, "rendered_spectra.json")
    with open(path, encoding="utf-8") as f:
        ids, d = distances(json.load(f)["profiles"])
    nearest = d.min(axis=1)
    median = float(np.median(nearest))
    print("%d profiles: nearest-neighbour distance median %.2f dB, min %.2f dB, %d under 1 dB, %d under 0.75 dB"
          % (len(ids), median, nearest.min(), int((nearest < 1.0).sum()), int((nearest < 0.75).sum())))
    close = sorted({(min(i, j), max(i, j)) for i in range(len(ids)) for j in [int(np.argmin(d[i]))]},
                   key=lambda p: d[p])
    too_close = []
    for i, j in close[:12]:
        print("  %.2f dB  %s  %s" % (d[i, j], ids[i], ids[j]))
    for i, j in close:
        if d[i, j] < 0.75 and (ids[i], ids[j]) not in SHARED:
            too_close.append((ids[i], ids[j]))
    if "--check" in sys.argv and (median < 2.0 or too_close):
        print("profile_distances: median under 2 dB or %d pairs under 0.75 dB" % len(too_close), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
