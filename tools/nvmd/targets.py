"""Target renders for the thirteen slots: our own amp, rig and pedal circuits in plain DSP.

Each target is a chain of filters and static nonlinearities (plus one envelope follower for
the compressor), all causal and well inside the network's 6,347-sample reach. Every nonlinearity
runs eight times oversampled, so the targets carry the harmonics of high notes without their
aliases, and every render ends in a 20 Hz high-pass, so no target carries DC.
"""

import numpy as np
from scipy import signal

RATE = 48000
OVERSAMPLING = 8


def _rbj(kind, f, q=0.707, gain_db=0.0):
    w = 2 * np.pi * f / RATE
    cw, sw = np.cos(w), np.sin(w)
    alpha = sw / (2 * q)
    a_ = 10 ** (gain_db / 40)
    if kind == "lp":
        b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "hp":
        b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "peak":
        b = [1 + alpha * a_, -2 * cw, 1 - alpha * a_]
        a = [1 + alpha / a_, -2 * cw, 1 - alpha / a_]
    elif kind == "lowshelf":
        s = 2 * np.sqrt(a_) * alpha
        b = [a_ * ((a_ + 1) - (a_ - 1) * cw + s), 2 * a_ * ((a_ - 1) - (a_ + 1) * cw), a_ * ((a_ + 1) - (a_ - 1) * cw - s)]
        a = [(a_ + 1) + (a_ - 1) * cw + s, -2 * ((a_ - 1) + (a_ + 1) * cw), (a_ + 1) + (a_ - 1) * cw - s]
    elif kind == "highshelf":
        s = 2 * np.sqrt(a_) * alpha
        b = [a_ * ((a_ + 1) + (a_ - 1) * cw + s), -2 * a_ * ((a_ - 1) + (a_ + 1) * cw), a_ * ((a_ + 1) + (a_ - 1) * cw - s)]
        a = [(a_ + 1) - (a_ - 1) * cw + s, 2 * ((a_ - 1) - (a_ + 1) * cw), (a_ + 1) - (a_ - 1) * cw - s]
    else:
        raise ValueError(kind)
    b, a = np.array(b), np.array(a)
    return np.concatenate([b / a[0], a / a[0]])


def filt(x, *sections):
    return signal.sosfilt(np.array(sections), x)


def _band_limit():
    # Flat to 19.5 kHz and 90 dB down by 23.5 kHz, so nothing folds back below the base Nyquist.
    taps, beta = signal.kaiserord(90, 4000 / (RATE * OVERSAMPLING / 2))
    return signal.firwin(taps | 1, 21500, window=("kaiser", beta), fs=RATE * OVERSAMPLING)


BAND_LIMIT = _band_limit()


def oversampled(shape, x, *args):
    """A static nonlinearity applied at eight times the rate and band-limited back down."""
    up = signal.resample_poly(x, OVERSAMPLING, 1, window=BAND_LIMIT)
    return signal.resample_poly(shape(up, *args), 1, OVERSAMPLING, window=BAND_LIMIT)[: len(x)]


def dc_block(y):
    return filt(y, _rbj("hp", 20.0, 0.707))


def one_pole_hp(x, f):
    """First-order coupling-capacitor high-pass."""
    k = np.exp(-2 * np.pi * f / RATE)
    return signal.lfilter([(1 + k) / 2, -(1 + k) / 2], [1, -k], x)


def triode(x, bias):
    """Asymmetric soft stage: grid conduction clips the positive side harder; DC removed."""
    return np.tanh(x + bias) - np.tanh(bias)


def diode_pair(x, asym=1.0):
    return np.where(x >= 0, np.tanh(x), np.tanh(x * asym) / asym)


def power_stage(x, drive, sag):
    """Push-pull power valves: symmetric, gentler knee than the preamp."""
    y = drive * x
    return y / (1 + np.abs(y) ** sag) ** (1 / sag)


def cabinet(x, low, res_db, notch, top, bright_db):
    """A 4x12-like speaker and cabinet: low resonance, cone breakup dip and peak, steep top roll-off."""
    return filt(x, _rbj("hp", low, 0.9), _rbj("peak", low * 1.4, 1.4, res_db), _rbj("peak", notch, 1.8, -5),
                _rbj("peak", 2600, 1.5, bright_db), _rbj("lp", top, 0.8), _rbj("lp", top * 1.15, 0.6))


def amp(x, v):
    """A two- or three-stage preamp, tone stack and power stage with voicing v."""
    x = filt(x, _rbj("hp", v["hp"], 0.7), _rbj("peak", v["pre_f"], 0.8, v["pre_db"]))
    y = oversampled(triode, x * v["g1"], v["b1"])
    y = one_pole_hp(y, v["cc1"])
    y = filt(y, _rbj("lp", v["lp1"], 0.7))
    y = oversampled(triode, y * v["g2"], v["b2"])
    if v.get("g3"):
        y = one_pole_hp(y, v["cc2"])
        y = filt(y, _rbj("lp", v["lp2"], 0.7))
        y = oversampled(triode, y * v["g3"], v["b3"])
    y = filt(y, _rbj("lowshelf", 120, 0.7, v["bass"]), _rbj("peak", v["mid_f"], 0.7, v["mid"]),
             _rbj("highshelf", 3000, 0.7, v["treble"]))
    y = oversampled(power_stage, y, v["power"], v["sag"])
    y = filt(y, _rbj("peak", 4500, 0.8, v["presence"]))
    if v.get("cab"):
        y = cabinet(y, *v["cab"])
    return y


VOICINGS = {
    "british_head": dict(hp=60, pre_f=1200, pre_db=3, g1=6, b1=0.2, cc1=90, lp1=7000, g2=4, b2=0.3,
                         bass=1, mid=4, mid_f=900, treble=2, power=1.6, sag=2.0, presence=3),
    "rig_515_v30": dict(hp=90, pre_f=800, pre_db=4, g1=9, b1=0.25, cc1=140, lp1=5500, g2=6, b2=0.35, g3=3,
                        b3=0.2, cc2=60, lp2=6000, bass=3, mid=-4, mid_f=650, treble=1, power=1.4, sag=2.5,
                        presence=3, cab=(85, 5, 1500, 5200, 3)),
    "blue_515": dict(hp=70, pre_f=1500, pre_db=5, g1=5, b1=0.15, cc1=100, lp1=8000, g2=3, b2=0.25,
                     bass=0, mid=2, mid_f=1000, treble=4, power=1.8, sag=2.0, presence=4),
    "red_515": dict(hp=100, pre_f=900, pre_db=5, g1=10, b1=0.3, cc1=160, lp1=5000, g2=6, b2=0.35, g3=3, b3=0.25,
                    cc2=80, lp2=5500, bass=2, mid=-5, mid_f=700, treble=2, power=1.3, sag=3.0, presence=4),
    "crunch_lab": dict(hp=50, pre_f=700, pre_db=2, g1=4, b1=0.35, cc1=60, lp1=6500, g2=3.5, b2=0.4,
                       bass=2, mid=1, mid_f=700, treble=0, power=2.2, sag=1.6, presence=1),
    "mega_boogie_rig": dict(hp=110, pre_f=1000, pre_db=6, g1=8, b1=0.2, cc1=180, lp1=6000, g2=5, b2=0.3, g3=2.5,
                            b3=0.2, cc2=70, lp2=6500, bass=4, mid=-7, mid_f=750, treble=4, power=1.5, sag=2.2,
                            presence=2, cab=(75, 6, 1300, 5000, 2)),
    "slow_1000_rig": dict(hp=80, pre_f=1100, pre_db=5, g1=8, b1=0.3, cc1=120, lp1=5000, g2=6, b2=0.3, g3=3,
                          b3=0.3, cc2=50, lp2=5000, bass=1, mid=3, mid_f=800, treble=1, power=1.5, sag=2.0,
                          presence=3, cab=(90, 4, 1700, 4600, 4)),
    "sexi_super_lead": dict(hp=60, pre_f=1400, pre_db=4, g1=8, b1=0.2, cc1=80, lp1=7500, g2=5, b2=0.25,
                            bass=0, mid=5, mid_f=1100, treble=3, power=2.0, sag=1.8, presence=4),
}


def drive_pedal(x, p):
    """Op-amp drive with a clipping stage between its own pre- and post-filters, blended with the dry path."""
    pre = one_pole_hp(x, p["hp"])
    pre = filt(pre, _rbj("peak", p["mid_f"], 0.7, p["mid_db"]), _rbj("lp", p["pre_lp"], 0.7))
    clipped = oversampled(diode_pair, pre * p["gain"], p["asym"]) * p["clip_level"]
    y = clipped + p["dry"] * x
    y = filt(y, _rbj("lp", p["tone_lp"], 0.7), _rbj("highshelf", 2000, 0.7, p["treble"]))
    return y * p["level"]


PEDALS = {
    "gold_grit": dict(hp=200, mid_f=1000, mid_db=6, pre_lp=5000, gain=12, asym=1.0, clip_level=0.35, dry=0.6,
                      tone_lp=6000, treble=2, level=1.0),
    "gold_grit_tone6": dict(hp=300, mid_f=1300, mid_db=8, pre_lp=6000, gain=22, asym=1.0, clip_level=0.3, dry=0.3,
                            tone_lp=7000, treble=4, level=1.0),
    "green_trail": dict(hp=720, mid_f=800, mid_db=4, pre_lp=4000, gain=30, asym=1.0, clip_level=0.45, dry=1.0,
                        tone_lp=3200, treble=0, level=0.8),
    "sun_drive": dict(hp=120, mid_f=600, mid_db=3, pre_lp=3500, gain=18, asym=0.5, clip_level=0.6, dry=0.15,
                      tone_lp=4500, treble=1, level=0.9),
}


def compressor(x, threshold=0.08, ratio=4.0, attack_ms=4.0, release_ms=90.0, makeup=2.5):
    """Feed-forward compressor on a peak envelope (one-pole attack and release)."""
    att = np.exp(-1 / (attack_ms * 1e-3 * RATE))
    rel = np.exp(-1 / (release_ms * 1e-3 * RATE))
    rect = np.abs(x)
    env = np.empty_like(rect)
    e = 0.0
    for i, v in enumerate(rect):
        c = att if v > e else rel
        e = c * e + (1 - c) * v
        env[i] = e
    over = np.maximum(env / threshold, 1.0)
    gain = over ** (1 / ratio - 1)
    return x * gain * makeup


def render(role, x):
    x = np.asarray(x, np.float64)
    if role in VOICINGS:
        y = amp(x, VOICINGS[role])
    elif role in PEDALS:
        y = drive_pedal(x, PEDALS[role])
    elif role == "soft_squeeze":
        y = compressor(x)
    else:
        raise ValueError(role)
    return dc_block(y).astype(np.float32)


def output_scale(role, x, y):
    """Level of a render: amps and rigs to an RMS of 0.1, pedals at most unity loudness."""
    rms = np.sqrt(np.mean(y.astype(np.float64) ** 2)) + 1e-12
    if role in VOICINGS:
        return 0.1 / rms
    return min(1.0, 1.5 * np.sqrt(np.mean(x.astype(np.float64) ** 2)) / rms)
