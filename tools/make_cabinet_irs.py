#!/usr/bin/python3
"""Synthesises the five cabinet impulse responses in resources/cabinets/.

Each response is designed as the magnitude a close microphone hears in front of a guitar
speaker: the cone's low resonance (with the open back's cancellation below it), the cabinet's
body, the cone's break-up resonances between 1 and 6 kHz, the comb of the reflection off the
baffle and grille, and the cone's roll-off with a fall that carries on above 8 kHz. It is
turned into a minimum-phase impulse by the real cepstrum; the blended cabinet adds a second,
darker and later microphone, the two longer files a faint room tail. Everything is seeded, so
the files are reproducible. The check below holds each response to that shape.

Run with Debian's python3 (needs python3-numpy):
    /usr/bin/python3 tools/make_cabinet_irs.py            # write the files and verify them
    /usr/bin/python3 tools/make_cabinet_irs.py --verify   # only verify the committed files
    /usr/bin/python3 tools/make_cabinet_irs.py --plot OUT_DIR BEFORE_DIR   # SVG: each file over an earlier one
"""

import os
import sys
import wave

import numpy as np

RATE = 48000
FFT = 1 << 16
HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.join(HERE, "..", "resources", "cabinets")

# Parameters per cabinet, in the order in which the engine loads them.
#   low:     speaker resonance (Hz, Q); "dipole" adds the open back's front-back cancellation (Hz)
#   bells:   cabinet body and speaker voicing, (centre Hz, gain dB, Q)
#   breakup: cone break-up resonances between 1 and 6 kHz, (centre Hz, gain dB, Q)
#   comb:    the reflection the microphone hears off the baffle and the grille, (delay s, gain)
#   top:     the cone's roll-off (Hz, order), then the fall that carries on above 8 kHz (Hz, order)
CABINETS = [
    {
        "file": "Greenback606.wav",      # closed 4x12, 25 W greenbacks, dynamic mic off axis: warm, a soft top
        "samples": 8907,
        "seed": 606,
        "low": (100.0, 1.6),
        "bells": [(210, 2.0, 1.4), (480, -2.5, 1.2), (1900, 3.5, 1.4), (6000, -4.0, 0.9)],
        "breakup": [(1350, -4.0, 6.0), (2300, 7.5, 8.0), (3150, -5.0, 7.0), (4000, 7.0, 9.0)],
        "comb": (0.00041, 0.55),
        "top": (4600.0, 4, 8500.0, 5),
        "room": None,
    },
    {
        "file": "Greenback57.wav",       # the same speakers, a dynamic on the cap edge: more bite and fizz
        "samples": 9542,
        "seed": 57,
        "low": (104.0, 2.0),
        "bells": [(170, 3.5, 1.3), (1100, 2.0, 1.0), (2700, 5.0, 1.6), (4800, 3.0, 2.5)],
        "breakup": [(1500, 7.0, 9.0), (2050, -5.0, 6.0), (3500, 7.5, 9.0), (4300, -4.0, 8.0)],
        "comb": (0.00027, 0.55),
        "top": (5800.0, 4, 8800.0, 6),
        "room": None,
    },
    {
        "file": "Vintage3057.wav",       # open-back 2x12, V-type speakers, dynamic mic, in a small room
        "samples": 57420,
        "seed": 3057,
        "low": (112.0, 1.7), "dipole": 260.0,
        "bells": [(118, 3.0, 1.8), (950, -3.5, 1.3), (2600, 7.0, 1.8), (4300, 3.0, 2.5)],
        "breakup": [(1250, -3.0, 5.0), (1750, 7.0, 8.0), (3300, -5.0, 6.0), (4700, 6.0, 8.0)],
        "comb": (0.00062, 0.5),
        "top": (5200.0, 5, 8500.0, 5),
        "room": {"rt60": 0.45, "level": 0.0045, "start": 0.006},
    },
    {
        "file": "MesaV30SM57.wav",       # closed-back 4x12, V-type speakers, dynamic mic close: tight and scooped
        "samples": 7200,
        "seed": 3157,
        "low": (115.0, 2.0),
        "bells": [(95, 1.5, 1.0), (600, -6.5, 0.8), (3300, 7.0, 1.8), (5000, 2.0, 3.0)],
        "breakup": [(1200, 8.0, 10.0), (2200, -4.0, 5.0), (2750, 8.5, 10.0), (4200, -5.0, 6.0)],
        "comb": (0.00019, 0.55),
        "top": (6400.0, 5, 9000.0, 6),
        "room": None,
    },
    {
        "file": "EVM12L4x12Blend.wav",   # closed 4x12, heavy-magnet 12" speakers, a dynamic and a ribbon blended: full and even
        "samples": 32817,
        "seed": 124,
        "low": (88.0, 1.3),
        "bells": [(240, 3.0, 1.0), (1500, 1.0, 1.0), (3600, 2.5, 1.5)],
        "breakup": [(1700, 8.5, 10.0), (2600, -5.0, 6.0), (4700, 8.0, 10.0)],
        "comb": (0.00033, 0.6),
        "top": (6300.0, 4, 8500.0, 6),
        # The ribbon sits a little further back, so it arrives later and darker.
        "blend": {"delay": 0.0006, "gain": 0.5, "lowpass": (3800.0, 2)},
        "room": {"rt60": 0.3, "level": 0.0035, "start": 0.005},
    },
]


def frequencies():
    return np.fft.rfftfreq(FFT, 1.0 / RATE)


def bell_db(f, centre, gain, q):
    x = np.where(f > 0, f / centre - centre / np.maximum(f, 1e-9), -1e9)
    return gain / (1.0 + (q * x) ** 2)


def lowpass_db(f, corner, order):
    return -10.0 * np.log10(1.0 + (f / corner) ** (2 * order))


def speaker_low_db(f, resonance, q, dipole=None):
    # The cone on its suspension is a second-order high-pass with a resonant peak; an open back
    # lets the rear wave cancel the front below about the baffle's size, one more order of fall.
    r = np.maximum(f, 1e-3) / resonance
    db = 20.0 * np.log10(r * r / np.sqrt((1.0 - r * r) ** 2 + (r / q) ** 2))
    if dipole is not None:
        db -= 10.0 * np.log10(1.0 + (dipole / np.maximum(f, 1e-3)) ** 2)
    return db


def comb_db(f, delay, gain):
    # Direct sound plus one reflection: peaks and notches every 1 / delay hertz. The baffle and
    # grille reflect only where the wavelength is short against them and the cone still radiates,
    # so the comb is weighted into the upper mids (about 0.8 to 6 kHz).
    comb = 20.0 * np.log10(np.abs(1.0 + gain * np.exp(-2j * np.pi * f * delay)))
    octaves = np.log2(np.maximum(f, 1.0) / 2200.0)
    weight = np.exp(-0.5 * (octaves / 1.1) ** 4)
    return comb * weight


def design_db(cab):
    f = frequencies()
    db = speaker_low_db(f, *cab["low"], cab.get("dipole"))
    for centre, gain, q in cab["bells"] + cab["breakup"]:
        db += bell_db(f, centre, gain, q)
    db += comb_db(f, *cab["comb"])
    cone, cone_order, fall, fall_order = cab["top"]
    return db + lowpass_db(f, cone, cone_order) + lowpass_db(f, fall, fall_order)


def minimum_phase(db):
    log_mag = np.log(np.maximum(10.0 ** (db / 20.0), 1e-7))
    cepstrum = np.fft.irfft(log_mag, FFT)
    folded = np.zeros(FFT)
    folded[0] = cepstrum[0]
    folded[1:FFT // 2] = 2.0 * cepstrum[1:FFT // 2]
    folded[FFT // 2] = cepstrum[FFT // 2]
    return np.fft.irfft(np.exp(np.fft.rfft(folded)), FFT)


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
    h = minimum_phase(design_db(cab))[:n].copy()
    if "blend" in cab:
        blend = cab["blend"]
        second = minimum_phase(design_db(cab) + lowpass_db(frequencies(), *blend["lowpass"]))[:n]
        h += blend["gain"] * delayed(second, blend["delay"])
    if cab["room"] is not None:
        h += room_tail(h.copy(), cab["room"], rng)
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


def comb_depth(x):
    """The largest peak and the deepest notch between 1 and 5 kHz of the twelfth-octave response
    against its one-octave trend: what the ear hears as the cabinet's and microphone's comb."""
    f, fine = smoothed_db(x, 12.0)
    _, trend = smoothed_db(x, 1.0)
    sel = (f >= 1000.0) & (f <= 5000.0)
    residual = fine[sel] - trend[sel]
    return float(residual.max()), float(residual.min())


def measures(x):
    f, db = smoothed_db(x, 3.0)
    ref = level_at(f, db, 1000.0)
    _, peak = band_max(f, db, 60.0, 8000.0)
    res_f, res_db = band_max(f, db, 60.0, 200.0)
    _, pres_db = band_max(f, db, 1500.0, 5000.0)
    _, above16k = band_max(f, db, 16000.0, 23000.0)
    return {"ms": 1000.0 * len(x) / RATE, "res Hz": res_f, "res-1k": res_db - ref, "80-1k": level_at(f, db, 80.0) - ref,
            "pres-1k": pres_db - ref, "10k-pres": level_at(f, db, 10000.0) - pres_db, "8k-pk": level_at(f, db, 8000.0) - peak, "12k-pk": level_at(f, db, 12000.0) - peak,
            ">16k-pk": above16k - peak, "comb+": comb_depth(x)[0], "comb-": comb_depth(x)[1]}


def band_curve(x):
    # Third octaves from 80 Hz to 6.4 kHz, relative to 1 kHz: what tells two cabinets apart.
    f, db = smoothed_db(x, 3.0)
    bands = 80.0 * 2.0 ** (np.arange(0, 20) / 3.0)
    return np.array([level_at(f, db, b) for b in bands]) - level_at(f, db, 1000.0)


OPEN_BACK = "Vintage3057.wav"


def verify(paths):
    ok = True
    columns = ["ms", "res Hz", "res-1k", "80-1k", "pres-1k", "10k-pres", "8k-pk", "12k-pk", ">16k-pk", "comb+", "comb-"]
    print("%-22s" % "file" + "".join("%9s" % c for c in columns))
    found = {}
    for path in paths:
        x = read_wav(path)
        m = measures(x)
        found[os.path.basename(path)] = m
        print("%-22s" % os.path.basename(path) + "".join("%9.1f" % m[c] for c in columns))
        checks = [
            m["ms"] >= 150.0,
            80.0 <= m["res Hz"] <= 135.0 and m["res-1k"] >= 2.0,
            m["pres-1k"] >= 2.0,
            m["8k-pk"] <= -12.0 and m["10k-pres"] <= -26.0 and m["12k-pk"] <= -35.0,
            m[">16k-pk"] <= -60.0,                       # the fall carries on, no floor
            5.0 <= m["comb+"] <= 10.0 and -10.0 <= m["comb-"] <= -5.0,
            np.max(np.abs(x)) > 0.8,
            np.max(np.abs(x[-10:])) < 1e-3,
        ]
        if not all(checks):
            print("  FAILED checks:", [i for i, c in enumerate(checks) if not c])
            ok = False
    closed = [m["80-1k"] for name, m in found.items() if name != OPEN_BACK]
    if OPEN_BACK in found and found[OPEN_BACK]["80-1k"] > min(closed) - 3.0:
        print("  the open back keeps as much low end as a closed cabinet")
        ok = False
    curves = [band_curve(read_wav(p)) for p in paths]
    for i in range(len(curves)):
        for j in range(i + 1, len(curves)):
            d = float(np.sqrt(np.mean((curves[i] - curves[j]) ** 2)))
            if d < 3.0:
                print(f"  {os.path.basename(paths[i])} and {os.path.basename(paths[j])} are too alike ({d:.2f} dB)")
                ok = False
    return ok


def plot_svg(path, title, curves):
    """Magnitude curves (label, colour, samples) re their own peak band, on a log frequency axis."""
    width, height, left, top = 760, 420, 56, 28
    plot_w, plot_h = width - left - 16, height - top - 40
    lo_hz, hi_hz, lo_db, hi_db = 20.0, 24000.0, -90.0, 10.0
    fx = lambda hz: left + plot_w * np.log(hz / lo_hz) / np.log(hi_hz / lo_hz)  # noqa: E731
    fy = lambda db: top + plot_h * (hi_db - np.clip(db, lo_db, hi_db)) / (hi_db - lo_db)  # noqa: E731
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif" font-size="11">'
           % (width, height), '<rect width="100%" height="100%" fill="white"/>',
           '<text x="%d" y="18" font-size="13">%s</text>' % (left, title)]
    for hz in (50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000):
        out.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="#ddd"/>' % (fx(hz), top, fx(hz), top + plot_h))
        out.append('<text x="%.1f" y="%d" text-anchor="middle">%s</text>'
                   % (fx(hz), top + plot_h + 14, "%dk" % (hz // 1000) if hz >= 1000 else hz))
    for db in range(int(lo_db), int(hi_db) + 1, 10):
        out.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="%s"/>'
                   % (left, fy(db), left + plot_w, fy(db), "#f99" if db == -60 else "#ddd"))
        out.append('<text x="%d" y="%.1f" text-anchor="end">%d dB</text>' % (left - 4, fy(db) + 4, db))
    for k, (label, colour, x) in enumerate(curves):
        f, db = smoothed_db(x, 12.0)
        _, peak = band_max(*smoothed_db(x, 3.0), 60.0, 8000.0)
        grid = lo_hz * (hi_hz / lo_hz) ** np.linspace(0.0, 1.0, 800)
        points = " ".join("%.1f,%.1f" % (fx(a), fy(b - peak)) for a, b in zip(grid, np.interp(grid, f, db)))
        out.append('<polyline fill="none" stroke="%s" stroke-width="1.4" points="%s"/>' % (colour, points))
        out.append('<text x="%d" y="%d" fill="%s">%s</text>' % (left + plot_w - 200, top + 16 + 14 * k, colour, label))
    out.append("</svg>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def main():
    paths = [os.path.join(OUT_DIR, cab["file"]) for cab in CABINETS]
    if "--plot" in sys.argv:
        # --plot OUT_DIR BEFORE_DIR: one picture per cabinet, the committed response over an earlier one.
        out_dir, before_dir = sys.argv[sys.argv.index("--plot") + 1:][:2]
        os.makedirs(out_dir, exist_ok=True)
        for path in paths:
            name = os.path.basename(path)
            plot_svg(os.path.join(out_dir, name.replace(".wav", ".svg")), name + ", twelfth-octave, re peak band",
                     [("before", "#999", read_wav(os.path.join(before_dir, name))), ("now", "#c30", read_wav(path))])
        return
    if "--verify" not in sys.argv:
        os.makedirs(OUT_DIR, exist_ok=True)
        for cab, path in zip(CABINETS, paths):
            write_wav(path, synthesise(cab))
    if not verify(paths):
        sys.exit(1)
    print("all cabinet responses verified")


if __name__ == "__main__":
    main()
