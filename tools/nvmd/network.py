"""The model's fixed topology in PyTorch, trained on whole signals (causal, no state)."""

import numpy as np
import torch
import torch.nn.functional as F

import nvmd


class Network(torch.nn.Module):
    def __init__(self, layers=nvmd.EMBEDDED_LAYERS):
        super().__init__()
        self.layers = list(layers)
        c = nvmd.CHANNELS
        p = torch.nn.Parameter
        self.input = p(torch.randn(c) * 0.5)
        self.conv = torch.nn.ParameterList([p(torch.randn(c, c, k) * (1.0 / np.sqrt(c * k))) for _, k in self.layers])
        self.bias = torch.nn.ParameterList([p(torch.zeros(c)) for _ in self.layers])
        self.layer_input = torch.nn.ParameterList([p(torch.randn(c) * 0.1) for _ in self.layers])
        self.mix = torch.nn.ParameterList([p(torch.randn(c, c) * (0.5 / np.sqrt(c))) for _ in self.layers])
        self.mix_bias = torch.nn.ParameterList([p(torch.zeros(c)) for _ in self.layers])
        self.head = p(torch.randn(c, nvmd.HEAD_TAPS) * 0.02)
        self.output_bias = p(torch.zeros(()))
        self.output_gain = p(torch.ones(()))

    def forward(self, x):
        """x: (batch, time) -> (batch, time), causal with zero history."""
        x1 = x[:, None, :]
        h = self.input[None, :, None] * x1
        h, s = self.run_layers(h, torch.zeros_like(h), x1, 0)
        return self.run_head(s)

    def run_layers(self, h, s, x1, first, last=None):
        """Layers first..last-1 on the residual stream h and skip sum s, (batch, 8, time) each,
        with x1 the model input (batch, 1, time); zero history before the first sample."""
        for i in range(first, len(self.layers) if last is None else last):
            d, k = self.layers[i]
            z = F.conv1d(F.pad(h, ((k - 1) * d, 0)), self.conv[i], self.bias[i], dilation=d)
            z = z + self.layer_input[i][None, :, None] * x1
            a = F.leaky_relu(z, 0.01)
            s = s + a
            h = h + F.conv1d(a, self.mix[i][:, :, None], self.mix_bias[i])
        return h, s

    def idle(self):
        """The output after priming on silence, (1, 1): what writing an image takes away with the
        output bias (nvmd.without_idle_dc), so that losses judge the output less it."""
        return self(torch.zeros(1, nvmd.receptive_field(self.layers) + 64))[:, -1:]

    def run_head(self, s):
        y = F.conv1d(F.pad(s, (nvmd.HEAD_TAPS - 1, 0)), self.head[None, :, :]) + self.output_bias
        return (y * self.output_gain)[:, 0, :]

    def from_model(self, m):
        """Takes the weights of a model read from an image (same topology)."""
        t = lambda a: torch.from_numpy(np.array(a, np.float32))
        with torch.no_grad():
            self.input.copy_(t(m.input))
            for i in range(len(self.layers)):
                self.conv[i].copy_(t(m.conv[i]))
                self.bias[i].copy_(t(m.bias[i]))
                self.layer_input[i].copy_(t(m.layer_input[i]))
                self.mix[i].copy_(t(m.mix[i]))
                self.mix_bias[i].copy_(t(m.mix_bias[i]))
            self.head.copy_(t(m.head))
            self.output_bias.copy_(torch.tensor(m.output_bias))
            self.output_gain.copy_(torch.tensor(m.output_gain))

    def to_model(self):
        m = nvmd.Model(self.layers)
        f = lambda t: t.detach().cpu().numpy().astype(np.float32)
        m.input = f(self.input)
        for i in range(len(self.layers)):
            m.conv[i] = f(self.conv[i])
            m.bias[i] = f(self.bias[i])
            m.layer_input[i] = f(self.layer_input[i])
            m.mix[i] = f(self.mix[i])
            m.mix_bias[i] = f(self.mix_bias[i])
        m.head = f(self.head)
        m.output_bias = float(self.output_bias)
        m.output_gain = float(self.output_gain)
        return m
