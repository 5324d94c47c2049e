"""The training and held-out takes of one slot: synthetic DI and its levelled target render.

The held-out take comes from another seed than the training take, so scores on it are of audio
that training never saw; training picks its best weights on a third take, the validation take.
Needs numpy and scipy only.
"""

import numpy as np

import corpus
import nvmd
import targets

CONTEXT = nvmd.receptive_field(nvmd.EMBEDDED_LAYERS)  # samples of history before a scored sample
TRAIN_SECONDS, HELD_OUT_SECONDS, VALIDATION_SECONDS = 150, 20, 8
TRAIN_SEED, HELD_OUT_SEED, VALIDATION_SEED = 1, 2, 3


def training_take(role):
    """(DI, its target at the slot's level, the level's scale), float32."""
    x = corpus.generate(TRAIN_SECONDS, TRAIN_SEED)
    y = targets.render(role, x)
    scale = np.float32(targets.output_scale(role, x, y))
    return x, y * scale, scale


def other_take(role, scale, seconds=HELD_OUT_SECONDS, seed=HELD_OUT_SEED):
    """(DI, its target at the training take's scale) of the held-out take, unless seconds and
    seed name another."""
    xv = corpus.generate(seconds, seed)
    return xv, targets.render(role, xv) * scale


def takes(role, seconds=HELD_OUT_SECONDS, seed=HELD_OUT_SEED):
    """(training DI, its target, another take's DI, its target), float32, targets at the slot's
    level; the other take is the held-out one unless seconds and seed name another."""
    x, y, scale = training_take(role)
    return (x, y) + other_take(role, scale, seconds, seed)
