#!/usr/bin/python3
"""Trains all thirteen models in parallel, one thread each (eight at most), and writes the
images and a results file. The three-stage high-gain voicings get the longest budget.

Usage: train_all.py OUTPUT_DIR [--hard-minutes 45] [--easy-minutes 15] [--workers 8]
                    [--roles ROLE,ROLE...] [--init-dir DIR]

--init-dir continues each model from its image of the same name in DIR (an earlier run).
"""

import argparse
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

from slots import SLOTS

HARD = {"red_515", "rig_515_v30", "mega_boogie_rig", "slow_1000_rig"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--hard-minutes", type=float, default=45)
    ap.add_argument("--easy-minutes", type=float, default=15)
    ap.add_argument("--workers", type=int, default=8)
    ap.add_argument("--roles", help="comma-separated subset of the slot roles")
    ap.add_argument("--init-dir")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    here = os.path.dirname(os.path.abspath(__file__))

    def run(job):
        name, role = job
        minutes = args.hard_minutes if role in HARD else args.easy_minutes
        result = os.path.join(args.out, role + ".json")
        command = [sys.executable, os.path.join(here, "train.py"), role, os.path.join(args.out, name),
                   "--minutes", str(minutes), "--threads", "1", "--result", result]
        if args.init_dir:
            command += ["--init", os.path.join(args.init_dir, name)]
        with open(os.path.join(args.out, role + ".log"), "w") as log:
            subprocess.run(command, stdout=log, stderr=subprocess.STDOUT, check=True)
        with open(result) as f:
            return json.load(f)

    # Hard jobs first so that they start at once; the easy ones share the remaining workers.
    chosen = set(args.roles.split(",")) if args.roles else {role for _, role in SLOTS}
    jobs = sorted([s for s in SLOTS if s[1] in chosen], key=lambda s: s[1] not in HARD)
    with ThreadPoolExecutor(args.workers) as pool:
        results = list(pool.map(run, jobs))
    results.sort(key=lambda r: r["file"])
    with open(os.path.join(args.out, "results.json"), "w") as f:
        json.dump(results, f, indent=1)
    for r in results:
        print(f'{r["file"]:42s} {r["role"]:18s} ESR {r["esr"]:.4f}')


if __name__ == "__main__":
    main()
