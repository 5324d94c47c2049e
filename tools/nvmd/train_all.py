#!/usr/bin/python3
"""Trains all thirteen models side by side, one thread each (five workers by default), niced,
and writes the images and a results file. Each image lands in OUTPUT_DIR as soon as its run
has a validated best, so a run stopped early still leaves images. The three-stage high-gain
voicings get the most steps.

Usage: train_all.py OUTPUT_DIR [--hard-steps 1800] [--easy-steps 450] [--workers 5]
                    [--roles ROLE,ROLE...] [--init-dir DIR]
                    [--peak-lr R] [--high-weight W] [--dc-weight W]

--init-dir continues each model from its image of the same name in DIR (an earlier run).
The learning rate and loss weights, when given, go to every run (train.py has the defaults).
Step counts, seeds and one thread per run make the images repeatable.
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
    ap.add_argument("--hard-steps", type=int, default=1800)
    ap.add_argument("--easy-steps", type=int, default=450)
    ap.add_argument("--workers", type=int, default=5)
    ap.add_argument("--roles", help="comma-separated subset of the slot roles")
    ap.add_argument("--init-dir")
    ap.add_argument("--peak-lr", type=float)
    ap.add_argument("--high-weight", type=float)
    ap.add_argument("--dc-weight", type=float)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    here = os.path.dirname(os.path.abspath(__file__))

    def run(job):
        name, role = job
        steps = args.hard_steps if role in HARD else args.easy_steps
        result = os.path.join(args.out, role + ".json")
        command = ["nice", "-n", "15", sys.executable, os.path.join(here, "train.py"), role,
                   os.path.join(args.out, name), "--steps", str(steps), "--validate-every", "150",
                   "--threads", "1", "--result", result]
        for option in ("peak_lr", "high_weight", "dc_weight"):
            if getattr(args, option) is not None:
                command += ["--" + option.replace("_", "-"), str(getattr(args, option))]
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
