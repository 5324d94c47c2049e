"""Synthetic guitar DI for training: plucked strings (Karplus-Strong) as single notes,
strummed chords, palm mutes, bends and vibrato, high lead notes up to the last fret with their
bends, over a range of dynamics and pickups."""

import numpy as np
from scipy import signal

RATE = 48000


def _pickup(x, rng):
    """Pickup position comb and the pickup's resonant roll-off (single coil bright, humbucker dark)."""
    humbucker = rng.random() < 0.5
    f0 = rng.uniform(2200, 3200) if humbucker else rng.uniform(3800, 5500)
    q = rng.uniform(1.0, 2.5) if humbucker else rng.uniform(1.5, 3.5)
    w = 2 * np.pi * f0 / RATE
    alpha = np.sin(w) / (2 * q)
    b = np.array([(1 - np.cos(w)) / 2, 1 - np.cos(w), (1 - np.cos(w)) / 2])
    a = np.array([1 + alpha, -2 * np.cos(w), 1 - alpha])
    lag = int(rng.uniform(4, 40))
    x = x - rng.uniform(0.3, 0.9) * np.concatenate([np.zeros(lag), x[:-lag]])
    return signal.lfilter(b / a[0], a / a[0], x) * (1.4 if humbucker else 1.0)


def _string(freq, length, rng, mute=False):
    """One plucked string as a recursive comb with loss, tuned to about freq."""
    period = RATE / freq
    n = int(period)
    frac = period - n
    brightness = rng.uniform(0.55, 0.95)
    decay = rng.uniform(0.985, 0.9995) if not mute else rng.uniform(0.90, 0.965)
    if mute:
        brightness *= 0.5
    burst = max(4, int(period * rng.uniform(0.5, 1.0)))
    excitation = np.zeros(length)
    noise = rng.uniform(-1, 1, burst)
    pick = rng.uniform(0.2, 0.9)  # darker to brighter pick attack
    noise = signal.lfilter([pick], [1, -(1 - pick)], noise)
    excitation[:burst] = noise * np.hanning(burst)
    c0 = (1 - frac) * (0.5 + 0.5 * brightness)
    c1 = (1 - frac) * (0.5 - 0.5 * brightness) + frac * (0.5 + 0.5 * brightness)
    c2 = frac * (0.5 - 0.5 * brightness)
    den = np.zeros(n + 3)
    den[0] = 1
    den[n:n + 3] -= decay * np.array([c0, c1, c2])
    y = signal.lfilter([1.0], den, excitation)
    return y / (np.abs(y).max() + 1e-9)


def _bend(y, rng):
    """Pitch glide (a bend up and maybe back) or vibrato, by time-warping the note."""
    n = y.size
    t = np.arange(n) / RATE
    if rng.random() < 0.5:
        semis = rng.choice([1.0, 2.0, 0.5, 3.0])
        start, rise = rng.uniform(0.05, 0.3), rng.uniform(0.08, 0.3)
        ratio = 2 ** (semis / 12 * np.clip((t - start) / rise, 0, 1))
        if rng.random() < 0.5:
            back = start + rise + rng.uniform(0.2, 0.5)
            ratio = np.where(t > back, 2 ** (semis / 12 * np.clip(1 - (t - back) / rise, 0, 1)), ratio)
    else:
        ratio = 2 ** (rng.uniform(0.1, 0.4) / 12 * np.sin(2 * np.pi * rng.uniform(4, 7) * t))
    phase = np.cumsum(ratio)
    phase = phase[phase < n - 1]
    return np.interp(phase, np.arange(n), y)


def _envelope(n, rng):
    """Fret-hand release: the note is stopped after a while."""
    hold = int(rng.uniform(0.15, 1.0) * n)
    env = np.ones(n)
    rel = min(n - hold, int(rng.uniform(0.01, 0.08) * RATE))
    env[hold:hold + rel] = np.linspace(1, 0, rel)
    env[hold + rel:] = 0
    return env


def _note_freq(rng, low=40, high=88):
    midi = rng.integers(low, high)
    return 440.0 * 2 ** ((midi - 69) / 12)


def _event(rng):
    # High notes and bends are where the harmonics reach the top octave, so they get a fair share.
    kind = rng.choice(["note", "note", "chord", "chord", "mute", "mute", "bend", "high", "high", "high bend"])
    dur = rng.uniform(0.25, 1.6) if kind != "mute" else rng.uniform(0.08, 0.3)
    n = int(dur * RATE)
    if kind == "chord":
        root = rng.integers(40, 60)
        shapes = [[0, 7, 12], [0, 7, 12, 16, 19, 24], [0, 5, 10, 15], [0, 7, 12, 15, 19], [0, 4, 7, 12]]
        shape = shapes[rng.integers(len(shapes))]
        y = np.zeros(n)
        gap = int(rng.uniform(0.003, 0.03) * RATE)
        mute = rng.random() < 0.25
        for i, s in enumerate(shape):
            f = 440.0 * 2 ** ((root + s - 69) / 12)
            start = i * gap if rng.random() < 0.8 else (len(shape) - 1 - i) * gap
            if start < n:
                y[start:] += _string(f, n - start, rng, mute) * rng.uniform(0.6, 1.0)
        y /= np.sqrt(len(shape))
    elif kind == "mute":
        y = _string(_note_freq(rng, 40, 60), n, rng, True)
    else:
        high = kind.startswith("high")
        y = _string(_note_freq(rng, 72, 89) if high else _note_freq(rng), n, rng)
        if kind.endswith("bend"):
            y = _bend(y, rng)
    y = y[:n] * _envelope(y[:n].size, rng)
    return y


def generate(seconds, seed):
    """A DI take of about the given length; peaks from very soft picking to hot pickups."""
    rng = np.random.default_rng(seed)
    total = int(seconds * RATE)
    out = np.zeros(total + RATE * 2)
    pos = 0
    section_level = 0.3
    while pos < total:
        if rng.random() < 0.08:  # a new dynamic section
            section_level = float(np.exp(rng.uniform(np.log(0.03), np.log(0.9))))
        e = _event(rng)
        e = _pickup(e, rng)
        e = e / (np.abs(e).max() + 1e-9) * section_level * rng.uniform(0.6, 1.0)
        out[pos:pos + e.size] += e
        step = int(e.size * rng.uniform(0.3, 1.0)) if rng.random() < 0.7 else e.size + int(rng.uniform(0, 0.2) * RATE)
        pos += max(step, RATE // 50)
    out = out[:total]
    out += rng.normal(0, 1e-4, total)  # pickup hum and hiss floor
    return out.astype(np.float32)
