#!/usr/bin/python3
"""Synthesises the five cabinet impulse responses in resources/cabinets/.

Each response is designed as a magnitude curve (speaker low resonance, cone and
cabinet colouration, presence structure, microphone voicing and the steep fall of a
guitar speaker above 5-7 kHz), turned into a minimum-phase impulse by the real
cepstrum, then given a few early reflections (baffle, floor, back panel) and, for the
longer files, a faint room tail. Everything is seeded, so the files are reproducible.

Run with Debian's python3 (needs python3-numpy):
    /usr/bin/python3 tools/make_cabinet_irs.py            # write the files and verify them
    /usr/bin/python3 tools/make_cabinet_irs.py --verify   # only verify the committed files
"""

import os
import sys
import wave

import numpy as np

RATE = 48000
FFT = 1 << 16
HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.join(HERE, "..", "resources", "cabinets")

# Parameters per cabinet. Bells are (centre Hz, gain dB, Q). The order is the order
# in which the engine loads them.
CABINETS = [
    {
        "file": "Greenback606.wav",      # 4x12 with 25 W greenbacks, dynamic mic off axis: warm, smooth top
        "samples": 8907,
        "seed": 606,
        "highpass": (75.0, 2), "lowpass": (5200.0, 6),
        "bells": [(105, 5.0, 1.4), (220, 1.5, 1.0), (450, -2.0, 1.2), (1800, 3.0, 1.5),
                  (2900, 3.5, 2.0), (3900, -3.0, 3.0), (4600, 1.5, 3.0)],
        "reflections": [(0.0011, 0.18), (0.0027, -0.10)],
        "room": None,
    },
    {
        "file": "Greenback57.wav",       # the same speakers, classic dynamic on the cap edge: more bite
        "samples": 9542,
        "seed": 57,
        "highpass": (80.0, 2), "lowpass": (6300.0, 7),
        "bells": [(110, 5.5, 1.5), (200, 2.0, 1.2), (500, -1.5, 1.0), (2400, 4.5, 1.8),
                  (3600, 2.5, 2.5), (5500, 3.0, 2.0)],
        "reflections": [(0.0009, 0.15), (0.0031, -0.08)],
        "room": None,
    },
    {
        "file": "Vintage3057.wav",       # open 2x12 with V-type speakers, dynamic mic, in a small room
        "samples": 57420,
        "seed": 3057,
        "highpass": (70.0, 2), "lowpass": (6000.0, 7),
        "bells": [(95, 6.0, 1.6), (180, 1.5, 1.2), (800, -2.0, 1.5), (1300, -2.5, 3.0),
                  (2600, 6.0, 1.6), (4200, 4.0, 2.5)],
        "reflections": [(0.0014, 0.22), (0.0042, -0.12), (0.0068, 0.07)],
        "room": {"rt60": 0.45, "level": 0.0045, "start": 0.006},
    },
    {
        "file": "MesaV30SM57.wav",       # closed-back 4x12, V-type speakers, dynamic mic close: tight and scooped
        "samples": 7200,
        "seed": 3157,
        "highpass": (85.0, 3), "lowpass": (6800.0, 7),
        "bells": [(120, 4.0, 2.0), (600, -3.0, 0.9), (1600, 1.5, 2.0), (3200, 5.0, 2.0),
                  (4800, 3.0, 3.0)],
        "reflections": [(0.0007, 0.12), (0.0019, -0.06)],
        "room": None,
    },
    {
        "file": "EVM12L4x12Blend.wav",   # 4x12 with heavy-magnet 12" speakers, two microphones blended: full and even
        "samples": 32817,
        "seed": 124,
        "highpass": (65.0, 2), "lowpass": (6600.0, 6),
        "bells": [(85, 4.0, 1.2), (1500, 1.5, 1.5), (2200, 2.0, 1.5), (3400, 2.0, 2.0),
                  (4800, 1.5, 2.5)],
        "blend": {"delay": 0.00035, "gain": 0.45, "lowpass": (4500.0, 3)},
        "reflections": [(0.0012, 0.14), (0.0036, -0.08)],
        "room": {"rt60": 0.3, "level": 0.0035, "start": 0.005},
    },
]


def frequencies():
    return np.fft.rfftfreq(FFT, 1.0 / RATE)


def bell_db(f, centre, gain, q):
    x = np.where(f > 0, f / centre - centre / np.maximum(f, 1e-9), -1e9)
    return gain / (1.0 + (q * x) ** 2)


def highpass_db(f, corner, order):
    return -10.0 * np.log10(1.0 + (corner / np.maximum(f, 1e-3)) ** (2 * order))


def lowpass_db(f, corner, order):
    return -10.0 * np.log10(1.0 + (f / corner) ** (2 * order))


def cone_breakup(f, rng):
    # Narrow resonances of the paper cone between 1 and 6 kHz.
    db = np.zeros_like(f)
    for _ in range(6):
        centre = 1000.0 * 6.0 ** rng.uniform()
        db += bell_db(f, centre, rng.uniform(-1.8, 1.8), rng.uniform(6.0, 10.0))
    return db


def design_db(cab, rng):
    f = frequencies()
    db = highpass_db(f, *cab["highpass"]) + lowpass_db(f, *cab["lowpass"])
    for centre, gain, q in cab["bells"]:
        db += bell_db(f, centre, gain, q)
    return db + cone_breakup(f, rng)


def minimum_phase(db):
    log_mag = np.log(np.maximum(10.0 ** (db / 20.0), 1e-7))
    cepstrum = np.fft.irfft(log_mag, FFT)
    folded = np.zeros(FFT)
    folded[0] = cepstrum[0]
    folded[1:FFT // 2] = 2.0 * cepstrum[1:FFT // 2]
    folded[FFT // 2] = cepstrum[FFT // 2]
    return np.fft.irfft(np.exp(np.fft.rfft(folded)), FFT)


def filtered(x, lowpass):
    spectrum = np.fft.rfft(x, FFT)
    gain = 10.0 ** (lowpass_db(frequencies(), *lowpass) / 20.0)
    return np.fft.irfft(spectrum * gain, FFT)[: len(x)]


def delayed(x, seconds):
    # Fractional delay by a linear phase in the frequency domain.
    spectrum = np.fft.rfft(x, FFT)
    shift = np.exp(-2j * np.pi * frequencies() * seconds)
    return np.fft.irfft(spectrum * shift, FFT)[: len(x)]


def room_tail(direct, room, rng):
    # Diffuse reflections of the cabinet's own sound: decaying noise convolved with
    # the direct response, so the tail carries the speaker's colour and top-end fall.
    n = len(direct)
    t = np.arange(n) / RATE
    envelope = np.exp(-6.91 * (t - room["start"]) / room["rt60"])
    onset = np.clip((t - room["start"]) / 0.004, 0.0, 1.0)
    scatter = rng.standard_normal(n) * envelope * onset
    size = 1 << int(np.ceil(np.log2(2 * n)))
    tail = np.fft.irfft(np.fft.rfft(scatter, size) * np.fft.rfft(direct, size), size)[:n]
    return tail * room["level"]


def synthesise(cab):
    rng = np.random.default_rng(cab["seed"])
    n = cab["samples"]
    h = minimum_phase(design_db(cab, rng))[:n].copy()
    if "blend" in cab:
        blend = cab["blend"]
        second = minimum_phase(design_db(cab, rng) + lowpass_db(frequencies(), *blend["lowpass"]))[:n]
        h += blend["gain"] * delayed(second, blend["delay"])
    direct = h.copy()
    for seconds, gain in cab["reflections"]:
        h += gain * delayed(filtered(direct, (3000.0, 2)), seconds)
    if cab["room"] is not None:
        h += room_tail(direct, cab["room"], rng)
    fade = min(n // 10, int(0.02 * RATE)) if cab["room"] is None else int(0.08 * RATE)
    h[-fade:] *= 0.5 + 0.5 * np.cos(np.linspace(0.0, np.pi, fade))
    return 0.89 * h / np.max(np.abs(h))


def write_wav(path, samples):
    ints = np.clip(np.round(samples * 8388607.0), -8388608, 8388607).astype(np.int32)
    raw = bytearray()
    for v in ints:
        raw += int(v).to_bytes(3, "little", signed=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(3)
        w.setframerate(RATE)
        w.writeframes(bytes(raw))


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 3 and w.getframerate() == RATE, path
        raw = w.readframes(w.getnframes())
    data = np.frombuffer(raw, dtype=np.uint8).reshape(-1, 3).astype(np.int32)
    values = data[:, 0] | (data[:, 1] << 8) | (data[:, 2] << 16)
    values = np.where(values >= 1 << 23, values - (1 << 24), values)
    return values / 8388608.0


def smoothed_db(x, fraction=6.0):
    spectrum = np.abs(np.fft.rfft(x, FFT))
    f = frequencies()
    power = spectrum ** 2
    out = np.empty_like(power)
    cumulative = np.concatenate([[0.0], np.cumsum(power)])
    lo = np.searchsorted(f, f * 2.0 ** (-0.5 / fraction))
    hi = np.maximum(np.searchsorted(f, f * 2.0 ** (0.5 / fraction), side="right"), lo + 1)
    out = (cumulative[hi] - cumulative[lo]) / (hi - lo)
    return f, 10.0 * np.log10(np.maximum(out, 1e-20))


def level_at(f, db, hz):
    return float(np.interp(hz, f, db))


def band_max(f, db, lo, hi):
    sel = (f >= lo) & (f <= hi)
    k = np.argmax(db[sel])
    return float(f[sel][k]), float(db[sel][k])


def verify(paths):
    ok = True
    print(f"{'file':24} {'ms':>6} {'res Hz':>7} {'res-1k':>7} {'pres Hz':>8} {'pres-1k':>8} {'8k-pres':>8} {'10k-pres':>9} {'12k-6k':>7}")
    curves = []
    for path in paths:
        x = read_wav(path)
        f, db = smoothed_db(x)
        ref = level_at(f, db, 1000.0)
        res_f, res_db = band_max(f, db, 60.0, 200.0)
        pres_f, pres_db = band_max(f, db, 1500.0, 5000.0)
        l8, l10 = level_at(f, db, 8000.0) - pres_db, level_at(f, db, 10000.0) - pres_db
        slope = level_at(f, db, 12000.0) - level_at(f, db, 6000.0)
        ms = 1000.0 * len(x) / RATE
        print(f"{os.path.basename(path):24} {ms:6.0f} {res_f:7.0f} {res_db - ref:7.1f} {pres_f:8.0f} {pres_db - ref:8.1f} {l8:8.1f} {l10:9.1f} {slope:7.1f}")
        checks = [
            ms >= 150.0,
            80.0 <= res_f <= 130.0 and res_db - ref >= 2.0,
            pres_db - ref >= 2.0,
            l8 <= -10.0 and l10 <= -24.0,
            slope <= -28.0,
            np.max(np.abs(x)) > 0.8,
            np.max(np.abs(x[-10:])) < 1e-3,
        ]
        if not all(checks):
            print("  FAILED checks:", [i for i, c in enumerate(checks) if not c])
            ok = False
        bands = 80.0 * 2.0 ** (np.arange(0, 20) / 3.0)   # 1/3 octaves, 80 Hz .. 6.4 kHz
        curves.append(np.array([level_at(f, db, b) for b in bands]) - ref)
    for i in range(len(curves)):
        for j in range(i + 1, len(curves)):
            d = float(np.sqrt(np.mean((curves[i] - curves[j]) ** 2)))
            if d < 1.5:
                print(f"  {os.path.basename(paths[i])} and {os.path.basename(paths[j])} are too alike ({d:.2f} dB)")
                ok = False
    return ok


def main():
    paths = [os.path.join(OUT_DIR, cab["file"]) for cab in CABINETS]
    if "--verify" not in sys.argv:
        os.makedirs(OUT_DIR, exist_ok=True)
        for cab, path in zip(CABINETS, paths):
            write_wav(path, synthesise(cab))
    if not verify(paths):
        sys.exit(1)
    print("all cabinet responses verified")


if __name__ == "__main__":
    main()
