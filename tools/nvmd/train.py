#!/usr/bin/python3
"""Trains one slot's model on the synthetic DI corpus against its target render and
writes the NVMD image. Time-bounded; runs on the CPU.

Usage: train.py ROLE OUTPUT.snmodel [--minutes M] [--threads N] [--result FILE.json] [--init IMAGE]

With --init the training continues from the weights of an earlier image (at a lower
learning rate), so that bounded runs add up.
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402
import nvmd  # noqa: E402
import targets  # noqa: E402
from network import Network  # noqa: E402
from slots import SLOTS  # noqa: E402

CONTEXT = nvmd.receptive_field(nvmd.EMBEDDED_LAYERS)  # samples of history before the scored part
TRAIN_SECONDS, HELD_OUT_SECONDS = 150, 20
TRAIN_SEED, HELD_OUT_SEED = 1, 2


def esr(y, t):
    return float(np.sum((np.asarray(y, np.float64) - t) ** 2) / (np.sum(np.asarray(t, np.float64) ** 2) + 1e-20))


def pre_emphasis(v):
    return v[:, 1:] - 0.85 * v[:, :-1]


def loss_fn(out, target):
    def ratio(a, b):
        return torch.sum((a - b) ** 2) / (torch.sum(b ** 2) + 1e-10)
    return 0.5 * ratio(out, target) + 0.5 * ratio(pre_emphasis(out), pre_emphasis(target))


def data_for(role):
    x = corpus.generate(TRAIN_SECONDS, TRAIN_SEED)
    xv = corpus.generate(HELD_OUT_SECONDS, HELD_OUT_SEED)
    y = targets.render(role, x)
    scale = targets.output_scale(role, x, y)
    return x, y * np.float32(scale), xv, targets.render(role, xv) * np.float32(scale)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("role")
    ap.add_argument("output")
    ap.add_argument("--minutes", type=float, default=3.0)
    ap.add_argument("--threads", type=int, default=1)
    ap.add_argument("--result")
    ap.add_argument("--seed", type=int, default=0)
    ap.add_argument("--init")
    args = ap.parse_args()

    torch.set_num_threads(args.threads)
    torch.manual_seed(args.seed)
    rng = np.random.default_rng(args.seed)
    x, y, xv, yv = data_for(args.role)

    net = Network()
    peak = 3e-3
    if args.init:
        net.from_model(nvmd.read(args.init))
        peak = 1e-3
    opt = torch.optim.Adam(net.parameters(), lr=peak)
    segment, batch = 24576, 3
    span = CONTEXT + segment
    val_x = torch.from_numpy(xv[None, : 8 * corpus.RATE])
    val_y = yv[: 8 * corpus.RATE]

    start = time.time()
    budget = args.minutes * 60
    best, best_state, steps, last_val = math.inf, None, 0, start
    if args.init:
        with torch.no_grad():
            best = esr(net(val_x)[0, CONTEXT:].numpy(), val_y[CONTEXT:])
        best_state = copy.deepcopy(net.state_dict())
        print(f"{args.role}: starting from {args.init}, val ESR {best:.4f}", flush=True)
    while True:
        elapsed = time.time() - start
        if elapsed > budget:
            break
        lr = 1e-4 + 0.5 * (peak - 1e-4) * (1 + math.cos(math.pi * elapsed / budget))
        for g in opt.param_groups:
            g["lr"] = lr
        starts = rng.integers(0, x.size - span, batch)
        xb = torch.from_numpy(np.stack([x[s:s + span] for s in starts]))
        yb = torch.from_numpy(np.stack([y[s + CONTEXT:s + span] for s in starts]))
        out = net(xb)[:, CONTEXT:]
        loss = loss_fn(out, yb)
        opt.zero_grad()
        loss.backward()
        torch.nn.utils.clip_grad_norm_(net.parameters(), 1.0)
        opt.step()
        steps += 1
        if time.time() - last_val > 60 or time.time() - start > budget:
            last_val = time.time()
            with torch.no_grad():
                v = esr(net(val_x)[0, CONTEXT:].numpy(), val_y[CONTEXT:])
            if v < best:
                best, best_state = v, copy.deepcopy(net.state_dict())
            print(f"{args.role}: {elapsed / 60:.1f} min, step {steps}, lr {lr:.2e}, loss {loss.item():.4f}, "
                  f"val ESR {v:.4f}", flush=True)

    if best_state is not None:
        net.load_state_dict(best_state)
    model = net.to_model()
    slot = [i for i, (_, r) in enumerate(SLOTS) if r == args.role][0]
    nvmd.write(args.output, model, f"Vevudurur {slot:02d} {args.role}")

    # Score the written image itself on all held-out audio, with the image's own inference.
    image = nvmd.read(args.output)
    pred = nvmd.run(image, xv)
    score = esr(pred[CONTEXT:], yv[CONTEXT:])
    result = dict(role=args.role, file=os.path.basename(args.output), esr=score, steps=steps,
                  minutes=round((time.time() - start) / 60, 1), held_out_seconds=HELD_OUT_SECONDS,
                  train_seconds=TRAIN_SECONDS)
    print(json.dumps(result), flush=True)
    if args.result:
        with open(args.result, "w") as f:
            json.dump(result, f)


if __name__ == "__main__":
    main()
