#!/usr/bin/python3
"""Trains one slot's model on the synthetic DI corpus against its target render and
writes the NVMD image. Bounded by a step count, so that a run is repeatable: with the same
seed, steps and thread count it writes the same image. Runs on the CPU.

Usage: train.py ROLE OUTPUT.snmodel [--steps N] [--threads N] [--result FILE.json] [--init IMAGE]

With --init the training continues from the weights of an earlier image (at a lower
learning rate), so that bounded runs add up. The image is rewritten whenever the validation
loss improves, so a run cut short still leaves its best weights so far.

The loss fits the whole band, not only the loud low mids: error-to-signal ratio plain and
after a first-order pre-emphasis, the same ratio above 8 kHz, a multi-resolution spectral
distance (log magnitudes, so the quiet top octave counts as much as the body), and the
segment mean, so the model learns to carry no DC.
"""

import argparse
import copy
import json
import math
import os
import sys
import time

import numpy as np
import torch
import torch.nn.functional as F
from scipy import signal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dataset  # noqa: E402
import measures  # noqa: E402
import nvmd  # noqa: E402
from dataset import CONTEXT  # noqa: E402
from network import Network  # noqa: E402
from slots import image_description  # noqa: E402

# A causal linear-phase high-pass at 8 kHz for the loss's top band.
HIGH_BAND = torch.from_numpy(signal.firwin(127, 8000, pass_zero=False, fs=measures.RATE).astype(np.float32))
RESOLUTIONS = [(256, 64), (1024, 256), (2048, 512)]  # (FFT size, hop) of the spectral distance
# The default weights of the ratio above 8 kHz and of the spectral distance.
HIGH_WEIGHT, SPECTRAL_WEIGHT = 0.1, 0.1
MAGNITUDE_FLOOR = 1e-4  # about 110 dB under a full-level note: the fizz floor counts, rounding noise does not


def ratio(a, b):
    return torch.sum((a - b) ** 2) / (torch.sum(b ** 2) + 1e-10)


def pre_emphasis(v):
    return v[:, 1:] - 0.85 * v[:, :-1]


def high_band(v):
    return F.conv1d(v[:, None, :], HIGH_BAND.flip(0)[None, None, :])[:, 0, :]


def spectral_distance(out, target):
    total = 0.0
    for size, hop in RESOLUTIONS:
        window = torch.hann_window(size)
        so = torch.stft(out, size, hop, window=window, return_complex=True).abs()
        st = torch.stft(target, size, hop, window=window, return_complex=True).abs()
        convergence = torch.linalg.norm(so - st) / (torch.linalg.norm(st) + 1e-10)
        log_distance = torch.mean(torch.abs(torch.log(so + MAGNITUDE_FLOOR) - torch.log(st + MAGNITUDE_FLOOR)))
        total = total + convergence + log_distance
    return total / len(RESOLUTIONS)


def window_means(v, window):
    n = v.shape[1] // window * window
    return v[:, :n].reshape(v.shape[0], -1, window).mean(dim=2)


def loss_fn(out, target, weights, dc_window=None):
    """dc_window: the span of the means the DC term compares; a whole row when None."""
    window = dc_window or out.shape[1]
    means = window_means(out, window) - window_means(target, window)
    dc = torch.sum(means ** 2) / (torch.mean(target ** 2) * means.numel() + 1e-10)
    return (0.5 * ratio(out, target) + 0.5 * ratio(pre_emphasis(out), pre_emphasis(target))
            + weights["high"] * ratio(high_band(out), high_band(target))
            + weights["spectral"] * spectral_distance(out, target) + weights["dc"] * dc)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("role")
    ap.add_argument("output")
    ap.add_argument("--steps", type=int, default=2000)
    ap.add_argument("--validate-every", type=int, default=250)
    ap.add_argument("--threads", type=int, default=1)
    ap.add_argument("--result")
    ap.add_argument("--seed", type=int, default=0)
    ap.add_argument("--init")
    ap.add_argument("--peak-lr", type=float, help="default 3e-3 from scratch, 1e-3 with --init")
    ap.add_argument("--final-lr", type=float, default=1e-4,
                    help="where the cosine ends; at the peak, the rate is constant")
    ap.add_argument("--high-weight", type=float, default=HIGH_WEIGHT)
    ap.add_argument("--spectral-weight", type=float, default=SPECTRAL_WEIGHT)
    ap.add_argument("--dc-weight", type=float, default=100.0)
    ap.add_argument("--windowed-validation", action="store_true",
                    help="judge the validation's DC by half-second means, as training does, not by "
                         "the whole take's: otherwise a run that lowers a phrase's DC looks no better")
    args = ap.parse_args()
    if args.steps < 1 and not args.init:
        ap.error("--steps must be at least 1 without --init: there is no image to write before a step")
    weights = {"high": args.high_weight, "spectral": args.spectral_weight, "dc": args.dc_weight}

    torch.set_num_threads(args.threads)
    torch.manual_seed(args.seed)
    rng = np.random.default_rng(args.seed)
    x, y, xv, yv = dataset.takes(args.role, dataset.VALIDATION_SECONDS, dataset.VALIDATION_SEED)

    net = Network()
    peak = 3e-3
    if args.init:
        net.from_model(nvmd.read(args.init))
        peak = 1e-3
    peak = args.peak_lr or peak
    opt = torch.optim.Adam(net.parameters(), lr=peak)
    segment, batch = 24576, 3
    span = CONTEXT + segment
    val_x = torch.from_numpy(xv[None, :])
    val_y = torch.from_numpy(yv[None, CONTEXT:])

    def validation_loss():
        with torch.no_grad():
            out = net(val_x)[:, CONTEXT:] - net.idle()
            return float(loss_fn(out, val_y, weights, segment if args.windowed_validation else None))

    def write_image():
        nvmd.write(args.output, nvmd.without_idle_dc(net.to_model()), image_description(args.role))

    start = time.time()
    best, best_state = math.inf, None
    if args.init:
        best, best_state = validation_loss(), copy.deepcopy(net.state_dict())
        print(f"{args.role}: starting from {args.init}, validation loss {best:.4f}", flush=True)
    for steps in range(1, args.steps + 1):
        # A short warm-up keeps Adam's first, sign-sized steps from throwing away a good start.
        progress = (steps - 1) / args.steps
        lr = (args.final_lr + 0.5 * (peak - args.final_lr) * (1 + math.cos(math.pi * progress))) * min(1.0, steps / 200)
        for g in opt.param_groups:
            g["lr"] = lr
        starts = rng.integers(0, x.size - span, batch)
        xb = torch.from_numpy(np.stack([x[s:s + span] for s in starts]))
        yb = torch.from_numpy(np.stack([y[s + CONTEXT:s + span] for s in starts]))
        # Judged as written, less the idle output that the image's bias takes away; otherwise the
        # DC term holds the played phrases' mean at zero, and writing moves it to minus the idle.
        loss = loss_fn(net(xb)[:, CONTEXT:] - net.idle(), yb, weights)
        opt.zero_grad()
        loss.backward()
        torch.nn.utils.clip_grad_norm_(net.parameters(), 1.0)
        opt.step()
        if steps % args.validate_every == 0 or steps == args.steps:
            v = validation_loss()
            if v < best:
                best, best_state = v, copy.deepcopy(net.state_dict())
                write_image()
            print(f"{args.role}: {(time.time() - start) / 60:.1f} min, step {steps}, lr {lr:.2e}, "
                  f"loss {loss.item():.4f}, validation loss {v:.4f}", flush=True)

    net.load_state_dict(best_state)
    write_image()

    # Score the written image itself on the validation take, with the image's own inference.
    pred = nvmd.run(nvmd.read(args.output), xv)[CONTEXT:]
    result = dict(role=args.role, file=os.path.basename(args.output), steps=args.steps,
                  minutes=round((time.time() - start) / 60, 1), validation_loss=best,
                  esr=measures.esr(pred, yv[CONTEXT:]), high_esr=measures.band_esr(pred, yv[CONTEXT:]))
    print(json.dumps(result), flush=True)
    if args.result:
        with open(args.result, "w") as f:
            json.dump(result, f)


if __name__ == "__main__":
    main()
