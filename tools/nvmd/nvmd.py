"""Reading and writing NVMD model images (".snmodel").

An image is a 64-byte little-endian header, a layer table of (dilation, kernelSize)
pairs and a block of float32 weights. Weights are kept here in file order:

    input        (8,)
    per layer:   conv (8 out, 8 in, K taps), bias (8,), input (8,), mix (8 out, 8 in), mixBias (8,)
    head         (8 channels, 16 taps)
    outputBias, outputGain
"""

import struct
import zlib

import numpy as np

MAGIC = b"NVMD"
VERSION = 1
CHANNELS = 8
HEAD_TAPS = 16
HEADER_SIZE = 64

# The topology every shipped model uses: 23 layers, 12,146 weights, 48,832 bytes.
_SERIES = [1, 3, 7, 17, 41, 101, 239]
EMBEDDED_LAYERS = ([(d, 6) for d in _SERIES] * 2 + [(1, 15), (13, 15)] + [(d, 6) for d in _SERIES])


def weight_count(layers):
    return CHANNELS + sum(64 * k + 88 for _, k in layers) + CHANNELS * HEAD_TAPS + 2


def image_size(layers):
    return HEADER_SIZE + 8 * len(layers) + 4 * weight_count(layers)


def layer_reach(layers):
    """Samples of history the layers read before the newest."""
    return sum((k - 1) * d for d, k in layers)


def receptive_field(layers):
    return HEAD_TAPS + layer_reach(layers)


class Model:
    """The coefficients of one model, in file order and shape."""

    def __init__(self, layers, sample_rate=48000):
        self.layers = [(int(d), int(k)) for d, k in layers]
        self.sample_rate = int(sample_rate)
        self.input = np.zeros(CHANNELS, np.float32)
        self.conv = [np.zeros((CHANNELS, CHANNELS, k), np.float32) for _, k in self.layers]
        self.bias = [np.zeros(CHANNELS, np.float32) for _ in self.layers]
        self.layer_input = [np.zeros(CHANNELS, np.float32) for _ in self.layers]
        self.mix = [np.zeros((CHANNELS, CHANNELS), np.float32) for _ in self.layers]
        self.mix_bias = [np.zeros(CHANNELS, np.float32) for _ in self.layers]
        self.head = np.zeros((CHANNELS, HEAD_TAPS), np.float32)
        self.output_bias = 0.0
        self.output_gain = 1.0

    def flat_weights(self):
        parts = [self.input]
        for i in range(len(self.layers)):
            parts += [self.conv[i].ravel(), self.bias[i], self.layer_input[i], self.mix[i].ravel(),
                      self.mix_bias[i]]
        parts += [self.head.ravel(), np.array([self.output_bias, self.output_gain], np.float32)]
        flat = np.concatenate([np.asarray(p, np.float32).ravel() for p in parts])
        assert flat.size == weight_count(self.layers)
        return flat

    @staticmethod
    def from_flat(layers, flat, sample_rate=48000):
        m = Model(layers, sample_rate)
        flat = np.asarray(flat, np.float32)
        pos = 0

        def take(n, shape=None):
            nonlocal pos
            a = flat[pos:pos + n].copy()
            pos += n
            return a.reshape(shape) if shape else a

        m.input = take(CHANNELS)
        for i, (_, k) in enumerate(m.layers):
            m.conv[i] = take(64 * k, (CHANNELS, CHANNELS, k))
            m.bias[i] = take(CHANNELS)
            m.layer_input[i] = take(CHANNELS)
            m.mix[i] = take(64, (CHANNELS, CHANNELS))
            m.mix_bias[i] = take(CHANNELS)
        m.head = take(CHANNELS * HEAD_TAPS, (CHANNELS, HEAD_TAPS))
        m.output_bias = float(flat[pos])
        m.output_gain = float(flat[pos + 1])
        return m


def make_reserved(text):
    """32 reserved header bytes: the text, padded with '.' so that no byte is zero."""
    raw = text.encode("ascii")[:32]
    raw = raw + b"." * (32 - len(raw))
    assert len(raw) == 32 and all(b != 0 for b in raw)
    return raw


def encode(model, reserved_text="Vevudurur NVMD"):
    body = b"".join(struct.pack("<II", d, k) for d, k in model.layers)
    body += model.flat_weights().astype("<f4").tobytes()
    header = MAGIC + struct.pack("<IIIIIII", VERSION, model.sample_rate, CHANNELS, len(model.layers),
                                 HEAD_TAPS, weight_count(model.layers), zlib.crc32(body) & 0xFFFFFFFF)
    header += make_reserved(reserved_text)
    assert len(header) == HEADER_SIZE
    return header + body


def write(path, model, reserved_text="Vevudurur NVMD"):
    data = encode(model, reserved_text)
    with open(path, "wb") as f:
        f.write(data)
    return len(data)


def decode(data):
    """Parses and fully validates an image; raises ValueError with the reason."""
    if len(data) < HEADER_SIZE:
        raise ValueError("model is truncated")
    if data[:4] != MAGIC:
        raise ValueError("invalid NVMD signature")
    version, rate, channels, count, taps, weights, crc = struct.unpack_from("<IIIIIII", data, 4)
    if version != VERSION or channels != CHANNELS or taps != HEAD_TAPS or not 1 <= count <= 128:
        raise ValueError("unsupported NVMD topology or version")
    if len(data) != HEADER_SIZE + 8 * count + 4 * weights:
        raise ValueError("NVMD size does not match its header")
    if zlib.crc32(data[HEADER_SIZE:]) & 0xFFFFFFFF != crc:
        raise ValueError("NVMD checksum failed")
    layers = [struct.unpack_from("<II", data, HEADER_SIZE + 8 * i) for i in range(count)]
    if any(d == 0 or d > 65536 or k == 0 or k > 256 for d, k in layers):
        raise ValueError("invalid NVMD convolution shape")
    if weights != weight_count(layers):
        raise ValueError("NVMD weight count does not match its topology")
    flat = np.frombuffer(data, "<f4", weights, HEADER_SIZE + 8 * count)
    model = Model.from_flat(layers, flat, rate)
    if not np.isfinite(model.output_gain):
        raise ValueError("NVMD contains invalid coefficients")
    return model


def read(path):
    with open(path, "rb") as f:
        return decode(f.read())


def activations(model, x):
    """The summed layer activations the head reads, (CHANNELS, len(x)), float32, zero history."""
    x = np.asarray(x, np.float32)
    n = x.size
    h = model.input[:, None] * x[None, :]
    s = np.zeros_like(h)
    for i, (d, k) in enumerate(model.layers):
        pad = (k - 1) * d
        hp = np.concatenate([np.zeros((CHANNELS, pad), np.float32), h], axis=1)
        z = model.bias[i][:, None] + model.layer_input[i][:, None] * x[None, :]
        for t in range(k):
            z = z + model.conv[i][:, :, t] @ hp[:, t * d:t * d + n]
        a = np.where(z >= 0, z, np.float32(0.01) * z).astype(np.float32)
        s = s + a
        h = h + model.mix_bias[i][:, None] + model.mix[i] @ a
    return s


def without_idle_dc(model):
    """The engine primes a model on silence; moves the output bias so that it idles at zero."""
    idle = float(run(model, np.zeros(receptive_field(model.layers) + 64, np.float32))[-1])
    model.output_bias -= idle / model.output_gain
    return model


def run(model, x):
    """Reference inference in float32, whole signal at once (for checking exported models)."""
    s = activations(model, x)
    n = s.shape[1]
    sp = np.concatenate([np.zeros((CHANNELS, HEAD_TAPS - 1), np.float32), s], axis=1)
    y = np.full(n, model.output_bias, np.float32)
    for t in range(HEAD_TAPS):
        y = y + model.head[:, t] @ sp[:, t:t + n]
    return (y * np.float32(model.output_gain)).astype(np.float32)
