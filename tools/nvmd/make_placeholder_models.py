#!/usr/bin/python3
"""Writes the thirteen shipped images with small random weights (fixed seed).

These stand in until the trained models are written by tools/nvmd/train.py.
Usage: make_placeholder_models.py [output dir]  (default: resources/models)
"""

import os
import sys

import numpy as np

import nvmd
from slots import SLOTS, image_description


def random_model(rng):
    m = nvmd.Model(nvmd.EMBEDDED_LAYERS)
    m.input = rng.normal(0, 0.5, 8).astype(np.float32)
    for i, (_, k) in enumerate(m.layers):
        m.conv[i] = rng.normal(0, 0.3 / np.sqrt(8 * k), (8, 8, k)).astype(np.float32)
        m.bias[i] = rng.normal(0, 0.01, 8).astype(np.float32)
        m.layer_input[i] = rng.normal(0, 0.1, 8).astype(np.float32)
        m.mix[i] = rng.normal(0, 0.05, (8, 8)).astype(np.float32)
        m.mix_bias[i] = rng.normal(0, 0.005, 8).astype(np.float32)
    m.head = rng.normal(0, 0.05, (8, 16)).astype(np.float32)
    m.output_bias = 0.0
    m.output_gain = 1.0
    return m


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "models")
    os.makedirs(out, exist_ok=True)
    for slot, (name, role) in enumerate(SLOTS):
        rng = np.random.default_rng(1000 + slot)
        model = random_model(rng)
        size = nvmd.write(os.path.join(out, name), model, image_description(role))
        assert size == 48832
        check = nvmd.read(os.path.join(out, name))
        y = nvmd.run(check, np.sin(np.arange(4800) * 0.05).astype(np.float32) * 0.3)
        assert np.all(np.isfinite(y)) and np.abs(y).max() > 0
        print(name, size)


if __name__ == "__main__":
    main()
