#!/usr/bin/python3
"""Refits an image's output head by linear least squares, with the layers below it fixed.

The head is a linear filter over the layers' summed activations, so for fixed layers the best
head under a quadratic loss is one linear solve, which gradient steps only approach. The loss
is that of train.py without its spectral and DC terms (half plain and half pre-emphasised
error-to-signal ratio, and the ratio above 8 kHz), plus the inharmonic part of the answer to
steady high notes, relative to the notes' energy: a fit of the highs alone also turns up the
network's aliasing, which the target does not have. Each channel's DC gain (the sum of its taps)
is kept as training left it: the output's slow mean is a mixture of the eight channels' slow
means through those gains, so the refit leaves the image's DC as it was. With --dc-weight the
gains are free instead, and a term holds the output's slow means to the target's: the weight
trades ESR for DC. The slow means are quarter-second plain means, or with --slow-means phrase
the DC figure's Hann-weighted one-second ones, which the notes do not leak into. The output
bias is then set so that the image idles at zero after priming on silence, as the engine
primes it.

Usage: refit_head.py ROLE IMAGE OUTPUT [--high-weight W] [--alias-weight W] [--dc-weight W]
                     [--slow-means quarter|phrase]

Needs numpy and scipy only. On one machine, the same image and arguments write the same output.
"""

import argparse
import os
import sys

import numpy as np
from scipy import signal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dataset  # noqa: E402
import measures  # noqa: E402
import nvmd  # noqa: E402
from dataset import CONTEXT  # noqa: E402
from slots import image_description  # noqa: E402

CHUNK = 5 * measures.RATE       # activations are computed a chunk at a time, with history
WARM_UP = CONTEXT + 4096        # history before a chunk: the network's reach and the filters' settling
HIGH_PASS = signal.butter(8, 8000, "highpass", fs=measures.RATE, output="sos")
# Steady high notes whose inharmonic answer the refit holds down, so that fitting the highs does
# not turn up the network's aliasing: top-string notes and bends around, never on, the two that
# measures.py scores with. Whole hertz, so one second of answer puts every harmonic on a bin.
HIGH_NOTES_HZ = (1109, 1175, 1245, 1397, 1480, 1661, 1760)
# The slow-mean term's windows: long against the lowest note's period, short against the
# one-second phrases DC is scored on, so that a chunk holds twenty of them.
SLOW_WINDOW = measures.RATE // 4
# The loss's weights of the ratio above 8 kHz and of the high notes' aliases.
HIGH_WEIGHT, ALIAS_WEIGHT = 0.1, 100.0
TAPS = nvmd.HEAD_TAPS
COLUMNS = nvmd.CHANNELS * TAPS


def pre_emphasis(v):
    return v - 0.85 * np.concatenate([np.zeros_like(v[..., :1]), v[..., :-1]], axis=-1)


def high_band(v):
    # Twice the causal 8th-order filter: the squared magnitude of measures' zero-phase one.
    return signal.sosfilt(HIGH_PASS, signal.sosfilt(HIGH_PASS, v, axis=-1), axis=-1)


def delayed_columns(s, keep):
    """The head's inputs: column c * TAPS + t is channel c delayed by TAPS - 1 - t (nvmd.run's
    order), over the last `keep` samples of s."""
    n = s.shape[1]
    cols = np.empty((keep, COLUMNS))
    for c in range(nvmd.CHANNELS):
        for t in range(TAPS):
            lag = TAPS - 1 - t
            cols[:, c * TAPS + t] = s[c, n - keep - lag:n - lag]
    return cols


class Normal:
    """Accumulates A^T A and A^T b of one term of the loss."""

    def __init__(self):
        self.gram = np.zeros((COLUMNS, COLUMNS))
        self.cross = np.zeros(COLUMNS)
        self.energy = 0.0

    def add(self, a, b):
        self.gram += a.T @ a
        self.cross += a.T @ b
        self.energy += float(b @ b)


def inharmonic(cols, hz):
    """Each column with its harmonics of hz (and DC) taken out: one second, 1 Hz bins."""
    spectrum = np.fft.rfft(cols, axis=0)
    spectrum[np.arange(spectrum.shape[0]) % hz == 0] = 0
    return np.fft.irfft(spectrum, n=cols.shape[0], axis=0)


def window_means(v):
    return v.reshape(-1, SLOW_WINDOW, *v.shape[1:]).mean(axis=1) * np.sqrt(SLOW_WINDOW)


def phrase_means(v):
    # The DC figure's own means: blind to the notes, which the quarter-second ones are not.
    return measures.phrase_means(v) * np.sqrt(measures.PHRASE_HOP)


SLOW_MEANS = {"quarter": window_means, "phrase": phrase_means}


def normal_equations(model, x, target, slow_means=window_means):
    """The loss's terms for an image's layers on a take: the part of the refit that takes minutes."""
    idle = nvmd.activations(model, np.zeros(CONTEXT + 64, np.float32))[:, -1].astype(np.float64)
    terms = {name: Normal() for name in ("plain", "emphasised", "high", "slow", "aliases")}
    usable = (x.size - WARM_UP) // CHUNK * CHUNK
    for start in range(WARM_UP, WARM_UP + usable, CHUNK):
        span = slice(start - WARM_UP, start + CHUNK)
        s = nvmd.activations(model, x[span]).astype(np.float64) - idle[:, None]
        t = target[span].astype(np.float64)
        for name, shape in (("plain", None), ("emphasised", pre_emphasis), ("high", high_band)):
            sv, tv = (s, t) if shape is None else (shape(s), shape(t))
            terms[name].add(delayed_columns(sv, CHUNK), tv[-CHUNK:])
        terms["slow"].add(slow_means(delayed_columns(s, CHUNK)), slow_means(t[-CHUNK:]))

    # The aliases' energy against the notes' own: the target renders none.
    aliases = terms["aliases"]
    for hz in HIGH_NOTES_HZ:
        probe = measures.alias_probe(hz)
        s = nvmd.activations(model, probe).astype(np.float64) - idle[:, None]
        cols = delayed_columns(s[:, :-1024], measures.RATE)
        aliases.add(inharmonic(cols, hz), np.zeros(measures.RATE))
        aliases.energy += float(np.sum((cols @ (model.head.astype(np.float64) * model.output_gain).ravel()) ** 2))
    return terms


def solve(model, terms, high_weight, alias_weight, dc_weight=0.0):
    """The image with its head solved for the weighted terms; dc_weight 0 keeps the DC gains."""
    weighted = [("plain", 0.5 / terms["plain"].energy), ("emphasised", 0.5 / terms["emphasised"].energy),
                ("high", high_weight / terms["high"].energy), ("aliases", alias_weight / terms["aliases"].energy),
                ("slow", dc_weight / terms["plain"].energy)]
    gram = sum(w * terms[name].gram for name, w in weighted)
    cross = sum(w * terms[name].cross for name, w in weighted)
    gram += np.eye(COLUMNS) * 1e-9 * np.trace(gram) / COLUMNS

    if dc_weight > 0:
        h = np.linalg.solve(gram, cross)
    else:
        # Minimise under the constraint that each channel's taps keep their sum (Lagrange multipliers).
        sums = np.kron(np.eye(nvmd.CHANNELS), np.ones(TAPS))
        kept = (model.head.astype(np.float64) * model.output_gain).sum(axis=1)
        system = np.block([[gram, sums.T], [sums, np.zeros((nvmd.CHANNELS, nvmd.CHANNELS))]])
        h = np.linalg.solve(system, np.concatenate([cross, kept]))[:COLUMNS]

    fitted = nvmd.Model(model.layers, model.sample_rate)
    for name in ("input", "conv", "bias", "layer_input", "mix", "mix_bias"):
        setattr(fitted, name, getattr(model, name))
    fitted.output_gain = model.output_gain
    fitted.head = (h.reshape(nvmd.CHANNELS, TAPS) / model.output_gain).astype(np.float32)
    fitted.output_bias = 0.0
    return nvmd.without_idle_dc(fitted)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("role")
    ap.add_argument("image")
    ap.add_argument("output")
    ap.add_argument("--high-weight", type=float, default=HIGH_WEIGHT)
    ap.add_argument("--alias-weight", type=float, default=ALIAS_WEIGHT)
    ap.add_argument("--dc-weight", type=float, default=0.0)
    ap.add_argument("--slow-means", choices=sorted(SLOW_MEANS), default="quarter",
                    help="of the slow-mean term: quarter-second plain means, or the DC figure's "
                         "Hann-weighted one-second ones")
    args = ap.parse_args()
    x, target, _ = dataset.training_take(args.role)
    model = nvmd.read(args.image)
    terms = normal_equations(model, x, target, SLOW_MEANS[args.slow_means])
    fitted = solve(model, terms, args.high_weight, args.alias_weight, args.dc_weight)
    nvmd.write(args.output, fitted, image_description(args.role))


if __name__ == "__main__":
    main()
