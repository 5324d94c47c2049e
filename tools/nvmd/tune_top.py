#!/usr/bin/python3
"""Trains only the top layers and the head of an image, on long chunks, with a DC term that is
the held-out DC figure's own: Hann-weighted one-second means every half second.

The full training (train.py) sees half-second segments, and their plain means carry the
error of low notes as much as the slow mean, so a heavy DC term there mostly pulls on the
notes. Here the lower layers stay fixed, their outputs (the residual stream and the skip sum
at the first trained layer) are computed once for the whole training take, and each step runs
only the layers above on chunks of several seconds, long enough for the Hann means the
figure is taken by. The output is judged less its answer to silence, as the image is
written, so that the term sees the slow mean and not the offset that the output bias takes
away. The other terms are train.py's loss; the best validation is kept and the
output bias moved so that the image idles at zero.

Usage: tune_top.py ROLE START.snmodel OUTPUT.snmodel [--first-layer N] [--steps N]
                   [--dc-weight W] [--dc-power P] [--peak-lr LR] [--seconds S] [--seed N]
                   [--threads N]

Prints the held-out ESR, ESR above 8 kHz, energy above 12 kHz (dB) and DC (dBFS) of the written
image at the end. Needs PyTorch; the same arguments and thread count write the same image.
"""

import argparse
import copy
import json
import os
import sys
import time

import numpy as np
import torch

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dataset  # noqa: E402
import measures  # noqa: E402
import nvmd  # noqa: E402
import train  # noqa: E402
from evaluate import held_out_figures  # noqa: E402
from network import Network  # noqa: E402
from slots import image_description  # noqa: E402

RATE = measures.RATE
PIECE = 10 * RATE  # the lower layers are run over the training take a piece at a time
HANN = torch.hann_window(RATE, periodic=False, dtype=torch.float32)
# The DC term raises the means to its power re this level, about the goal's -80 dBFS, so that a
# high power neither underflows nor overflows in single precision; a power of two scales exactly.
GOAL_LEVEL = 2.0 ** -13


def hann_dc(out, target, power=2.0):
    """Hann-weighted one-second means of the error, half a second apart, as a power mean, squared,
    re the target's power: the DC figure of measures.py, smooth enough to train on. The figure
    is the largest mean, and the means' tail is long, so a higher power leans towards it."""
    windows = (out - target).unfold(1, RATE, RATE // 2)
    means = torch.abs(windows @ HANN / HANN.sum()) / GOAL_LEVEL
    return (torch.sum(means ** power) ** (2.0 / power) * GOAL_LEVEL ** 2
            / (torch.mean(target ** 2) * means.numel() ** (2.0 / power) + 1e-10))


def lower_outputs(net, x, first):
    """The residual stream and skip sum entering layer `first` over all of x, (8, len(x)) each."""
    history = nvmd.layer_reach(net.layers[:first])
    h_all = np.empty((nvmd.CHANNELS, x.size), np.float32)
    s_all = np.empty_like(h_all)
    with torch.no_grad():
        for start in range(0, x.size, PIECE):
            lo = max(0, start - history)
            x1 = torch.from_numpy(x[lo:start + PIECE])[None, None, :]
            h = net.input[None, :, None] * x1
            h, s = net.run_layers(h, torch.zeros_like(h), x1, 0, first)
            keep = min(PIECE, x.size - start)
            h_all[:, start:start + keep] = h[0, :, start - lo:].numpy()
            s_all[:, start:start + keep] = s[0, :, start - lo:].numpy()
    return h_all, s_all


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("role")
    ap.add_argument("start")
    ap.add_argument("output")
    ap.add_argument("--first-layer", type=int, default=16, help="the first trained layer (0-22)")
    ap.add_argument("--steps", type=int, default=600)
    ap.add_argument("--validate-every", type=int, default=50)
    ap.add_argument("--dc-weight", type=float, default=3000.0)
    ap.add_argument("--dc-power", type=float, default=2.0, help="of the power mean of the DC term")
    ap.add_argument("--peak-lr", type=float, default=1e-4, help="constant after a short warm-up")
    ap.add_argument("--seconds", type=float, default=3.0, help="of each chunk; three chunks a step")
    ap.add_argument("--seed", type=int, default=0)
    ap.add_argument("--threads", type=int, default=1)
    args = ap.parse_args()
    weights = {"high": train.HIGH_WEIGHT, "spectral": train.SPECTRAL_WEIGHT, "dc": 0.0}

    torch.set_num_threads(args.threads)
    torch.manual_seed(args.seed)
    rng = np.random.default_rng(args.seed)
    x, y, scale = dataset.training_take(args.role)
    xv, yv = dataset.other_take(args.role, scale, dataset.VALIDATION_SECONDS, dataset.VALIDATION_SEED)
    net = Network()
    net.from_model(nvmd.read(args.start))
    first = args.first_layer
    trained = [p for i in range(first, len(net.layers))
               for p in (net.conv[i], net.bias[i], net.layer_input[i], net.mix[i], net.mix_bias[i])]
    trained += [net.head, net.output_bias]
    for p in net.parameters():
        p.requires_grad_(False)
    for p in trained:
        p.requires_grad_(True)

    h_all, s_all = lower_outputs(net, x, first)
    margin = nvmd.layer_reach(net.layers[first:]) + nvmd.HEAD_TAPS - 1
    length, batch = int(args.seconds * RATE), 3

    def loss(out, target):
        out = out - net.idle()
        return train.loss_fn(out, target, weights) + args.dc_weight * hann_dc(out, target, args.dc_power)

    val_x = torch.from_numpy(xv[None, :])
    val_y = torch.from_numpy(yv[None, dataset.CONTEXT:])

    def validation_loss():
        with torch.no_grad():
            return float(loss(net(val_x)[:, dataset.CONTEXT:], val_y))

    opt = torch.optim.Adam(trained, lr=args.peak_lr)
    best, best_state = validation_loss(), copy.deepcopy(net.state_dict())
    print(f"{args.role}: from {args.start}, layers {first}-22, validation loss {best:.5f}", flush=True)
    begun = time.time()
    for step in range(1, args.steps + 1):
        for g in opt.param_groups:
            g["lr"] = args.peak_lr * min(1.0, step / 50)
        starts = rng.integers(margin, x.size - length, batch)
        span = [slice(a - margin, a + length) for a in starts]
        hb = torch.from_numpy(np.stack([h_all[:, sp] for sp in span]))
        sb = torch.from_numpy(np.stack([s_all[:, sp] for sp in span]))
        xb = torch.from_numpy(np.stack([x[sp] for sp in span]))[:, None, :]
        tb = torch.from_numpy(np.stack([y[a:a + length] for a in starts]))
        _, s = net.run_layers(hb, sb, xb, first)
        value = loss(net.run_head(s)[:, margin:], tb)
        opt.zero_grad()
        value.backward()
        torch.nn.utils.clip_grad_norm_(trained, 1.0)
        opt.step()
        if step % args.validate_every == 0 or step == args.steps:
            v = validation_loss()
            if v < best:
                best, best_state = v, copy.deepcopy(net.state_dict())
            print(f"{args.role}: {(time.time() - begun) / 60:.1f} min, step {step}, "
                  f"loss {value.item():.5f}, validation loss {v:.5f}", flush=True)

    net.load_state_dict(best_state)
    model = nvmd.without_idle_dc(net.to_model())
    nvmd.write(args.output, model, image_description(args.role))
    figures = held_out_figures(nvmd.read(args.output), *dataset.other_take(args.role, scale))
    print(json.dumps({"path": args.output, "validation_loss": best,
                      "figures": [round(v, d) for v, d in zip(figures, (4, 3, 2, 1))]}), flush=True)


if __name__ == "__main__":
    main()
