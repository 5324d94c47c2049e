"""The figures a model image is judged by, on its output y against the target t (numpy/scipy only).

- error-to-signal ratio, sum (y - t)^2 / sum t^2, over the whole band and above 8 kHz;
- the energy above 12 kHz relative to the target's, in dB;
- DC: the largest Hann-weighted mean over a one-second phrase, taken every half second, in dBFS;
- aliasing: a steady high sine in, the largest line that is not a harmonic, in dB re the largest.
"""

import numpy as np
from scipy import signal

RATE = 48000
ALIAS_NOTES_HZ = (1319, 1571)  # E6, the last fret of the top string, and G6, the same note bent up
ALIAS_LEVEL = 0.25             # a firm pick on a typical pickup


def esr(y, t):
    y, t = np.asarray(y, np.float64), np.asarray(t, np.float64)
    return float(np.sum((y - t) ** 2) / (np.sum(t ** 2) + 1e-30))


def high_passed(v, hz):
    # Zero-phase, so that the output and the target are compared in the same band without a lag.
    return signal.sosfiltfilt(signal.butter(8, hz, "highpass", fs=RATE, output="sos"), np.asarray(v, np.float64))


def band_esr(y, t, hz=8000.0):
    return esr(high_passed(y, hz), high_passed(t, hz))


def band_energy_db(y, t, hz=12000.0):
    return float(10 * np.log10((np.sum(high_passed(y, hz) ** 2) + 1e-30) / (np.sum(high_passed(t, hz) ** 2) + 1e-30)))


def dbfs(v):
    return float(20 * np.log10(abs(v) + 1e-12))


PHRASE_HOP = RATE // 2


def phrase_means(v):
    """Hann-weighted means of one-second phrases half a second apart, along the first axis.

    A plain mean's sidelobes fall only as 1/f, so a loud low note leaks into it (an 82 Hz one
    at about 48 dB under its level) and a DC-free render can read -77 dBFS; the Hann window's
    fall as 1/f^3. Phrases overlap by half, so that a swell is not split between two."""
    window = np.hanning(RATE)
    v = np.asarray(v, np.float64)
    starts = range(0, v.shape[0] - RATE + 1, PHRASE_HOP)
    return np.stack([np.tensordot(window, v[s:s + RATE], axes=(0, 0)) for s in starts]) / window.sum()


def phrase_dc_dbfs(y):
    return dbfs(np.max(np.abs(phrase_means(y))))


def alias_probe(f0):
    """Half a second of settling and the receptive field, exactly one second to analyse, and a
    short tail that keeps the targets' band-limiting filters off the end of that second."""
    n = RATE // 2 + 8192 + RATE + 1024
    return (ALIAS_LEVEL * np.sin(2 * np.pi * f0 * np.arange(n) / RATE)).astype(np.float32)


def alias_db(response, f0):
    """Largest non-harmonic line re the largest line of the last second of a probe's response.

    f0 is a whole number of hertz, so over one second every harmonic and every alias falls on
    an exact 1 Hz bin: no window, no leakage."""
    spectrum = np.abs(np.fft.rfft(np.asarray(response[-RATE - 1024:-1024], np.float64)))
    hz = np.arange(spectrum.size)
    harmonic = hz % f0 == 0
    others = spectrum[(~harmonic) & (hz > 0)]
    return float(20 * np.log10((others.max() + 1e-30) / spectrum[harmonic].max()))
