#!/usr/bin/python3
"""Scores shipped images on the held-out take: error-to-signal ratio of each image's own
inference (nvmd.run, float32) against its target render, after the receptive-field warm-up.

Usage: evaluate.py [MODEL_DIR]   (default: resources/models)
"""

import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402
import nvmd  # noqa: E402
import targets  # noqa: E402
from slots import SLOTS  # noqa: E402
from train import CONTEXT, HELD_OUT_SECONDS, HELD_OUT_SEED, TRAIN_SECONDS, TRAIN_SEED, esr  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    model_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "models")
    x = corpus.generate(TRAIN_SECONDS, TRAIN_SEED)
    xv = corpus.generate(HELD_OUT_SECONDS, HELD_OUT_SEED)
    for name, role in SLOTS:
        scale = targets.output_scale(role, x, targets.render(role, x))
        target = targets.render(role, xv) * np.float32(scale)
        pred = nvmd.run(nvmd.read(os.path.join(model_dir, name)), xv)
        print(f"{name:40s} {role:18s} ESR {esr(pred[CONTEXT:], target[CONTEXT:]):.4f}", flush=True)


if __name__ == "__main__":
    main()
