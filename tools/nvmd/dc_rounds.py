#!/usr/bin/python3
"""Takes one slot's DC down by alternating rounds of training and head refits.

A head refit alone buys DC only with ESR, because the layers put the slow mean and the low end
into the same channels. So each round trains the layers from the last image with a heavy DC
term (train.py), then refits the head with the slow-mean term at three weights
(refit_head.py); the next round trains from the middle weight's refit. With --prefit W the
first round starts from a refit of the start image at weight W, so that training begins where
the DC is already low and wins the ESR back, rather than the other way round.

Usage: dc_rounds.py ROLE START.snmodel OUT_DIR [--rounds N] [--prefit W] [--seed N]
                    [--windowed-validation] [--peak-lr LR]

Every image is written to OUT_DIR as NN-prefit, NN-rK-trained and NN-rK-wW; NN.jsonl holds
each one's held-out ESR, ESR above 8 kHz, energy above 12 kHz (dB) and DC (dBFS). Needs
PyTorch for the training; one thread; the same arguments write the same images.
"""

import argparse
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import dataset  # noqa: E402
import nvmd  # noqa: E402
import refit_head  # noqa: E402
from evaluate import held_out_figures  # noqa: E402
from refit_head import ALIAS_WEIGHT, HIGH_WEIGHT  # noqa: E402
from slots import image_description, slot_of  # noqa: E402

REFIT_WEIGHTS = (1500, 4000, 12000)
NEXT_FROM = 4000
TRAINING = ["--steps", "800", "--validate-every", "100", "--dc-weight", "1000"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("role")
    ap.add_argument("start")
    ap.add_argument("out")
    ap.add_argument("--rounds", type=int, default=6)
    ap.add_argument("--prefit", type=float)
    ap.add_argument("--seed", type=int, default=0, help="of the training runs, for a round that stalls")
    ap.add_argument("--windowed-validation", action="store_true", help="passed to train.py")
    ap.add_argument("--peak-lr", default="1e-4",
                    help="of the training runs, constant; lower for a slot whose rounds stall")
    args = ap.parse_args()
    slot = slot_of(args.role)
    os.makedirs(args.out, exist_ok=True)
    x, target, xv, tv = dataset.takes(args.role)
    log = open(os.path.join(args.out, "%02d.jsonl" % slot), "a")

    def keep(model, tag):
        path = os.path.join(args.out, "%02d-%s.snmodel" % (slot, tag))
        nvmd.write(path, model, image_description(args.role))
        figures = [round(v, digits) for v, digits in zip(held_out_figures(model, xv, tv), (4, 3, 2, 1))]
        log.write(json.dumps({"path": path, "figures": figures}) + "\n")
        log.flush()
        return path

    def refits(model, tag, weights):
        terms = refit_head.normal_equations(model, x, target)
        return {w: keep(refit_head.solve(model, terms, HIGH_WEIGHT, ALIAS_WEIGHT, w), "%s-w%d" % (tag, w))
                for w in weights}

    current = args.start
    if args.prefit:
        current = refits(nvmd.read(args.start), "prefit", [args.prefit])[args.prefit]
    for k in range(args.rounds):
        trained = os.path.join(args.out, "%02d-r%d-trained.snmodel" % (slot, k))
        with open(os.path.join(args.out, "%02d-r%d.log" % (slot, k)), "w") as out:
            subprocess.run([sys.executable, os.path.join(HERE, "train.py"), args.role, trained, "--init", current]
                           + TRAINING + ["--seed", str(args.seed)]
                           + ["--peak-lr", args.peak_lr, "--final-lr", args.peak_lr]
                           + ["--windowed-validation"] * args.windowed_validation,
                           stdout=out, stderr=subprocess.STDOUT, check=True)
        # train.py writes only on a better validation; without one the round refits its start.
        model = nvmd.read(trained if os.path.exists(trained) else current)
        keep(model, "r%d-trained" % k)
        current = refits(model, "r%d" % k, REFIT_WEIGHTS)[NEXT_FROM]


if __name__ == "__main__":
    main()
