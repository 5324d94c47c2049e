"""The processor's parameters as the content tools need them: ID, kind, range and default.

Kinds: "float" (interval 0.001), "int", "bool", "choice" (range 0..choices-1). Plain values are
what the JSON documents carry: the float, the integer, 0 or 1, the choice index.
"""

SESSION_KEYS = ("input", "output", "gate", "gateOn", "source", "mode", "amount", "link", "matchStyle", "transpose")

PEDAL_TYPES = 8
AMPS = 9
CABINETS = 5
MIC_MODELS = 11


def _f(pid, lo, hi, default):
    return (pid, "float", lo, hi, default)


def _i(pid, lo, hi, default):
    return (pid, "int", lo, hi, default)


def _b(pid, default):
    return (pid, "bool", 0, 1, 1 if default else 0)


def _c(pid, count, default):
    return (pid, "choice", 0, count - 1, default)


def _board_slot(n):
    p = "board%d" % n
    return [_c(p + "Type", PEDAL_TYPES, 0), _b(p + "On", True), _f(p + "Drive", 0, 1, 0.5),
            _f(p + "Level", 0, 1, 0.5), _f(p + "Tone", 0, 1, 0.5), _f(p + "Tight", 0, 1, 0.5),
            _f(p + "Compression", 0, 1, 0.5), _f(p + "Position", 0, 1, 0.5), _f(p + "Attack", 0.1, 50, 10)]


def _mic(x, type_default, on_default, position_default, distance_default):
    p = "mic" + x
    return [_c(p + "Type", MIC_MODELS, type_default), _c(p + "Speaker", 2, 0), _b(p + "On", on_default),
            _b(p + "Phase", False), _f(p + "Position", 0, 1, position_default),
            _f(p + "Distance", 0, 1, distance_default), _f(p + "Level", -40, 6, 0), _f(p + "Pan", -50, 50, 0)]


def _layout():
    p = [_f("input", -24, 24, 0), _f("output", -30, 6, -9), _f("drive", 0, 1, 0.65), _f("gate", -80, -25, -55),
         _f("amount", 0, 1, 1), _f("link", 0, 1, 0), _f("delay", 0, 0.6, 0.12), _f("time", 50, 1000, 300),
         _f("reverb", 0, 0.8, 0.12), _f("doubler", 0, 1, 0), _f("delayFeedback", 0, 0.85, 0.28),
         _f("delayTone", 0, 1, 0.75), _f("manualBpm", 60, 240, 120), _f("chorusMix", 0, 1, 0),
         _f("chorusRate", 0.2, 4, 1.2), _f("chorusDepth", 0, 1, 0.5), _f("wahPosition", 0, 1, 0.5),
         _b("delaySync", False), _b("wahOn", False), _c("delayMode", 2, 0), _c("delayDivision", 4, 1),
         _i("roomIr", 0, 272, 0), _f("pedalDrive", 0, 1, 0.5), _f("pedalLevel", 0, 1, 0.65)]
    p += [_f(k, 0, 1, 0.5) for k in ("bass", "middle", "treble", "presence", "resonance", "master",
                                     "pedalTone", "boostTight", "compressAmount")]
    p += [_f("compressAttack", 0.1, 50, 10)]
    p += [_f(k, -12, 12, 0) for k in ("eq90", "eq250", "eq750", "eq2200", "eq6500")]
    p += [_b("pedalOn", True), _c("pedal", PEDAL_TYPES, 0), _c("amp", AMPS, 1), _c("cab", CABINETS, 1),
          _c("mode", 3, 1), _c("source", 3, 0), _c("duration", 3, 1)]
    for n in (2, 3, 4):
        p += _board_slot(n)
    p += [_i("transpose", -12, 12, 0), _c("matchStyle", 2, 1), _f("synthLevel", 0.1, 8, 1),
          _f("synthSquare", 0, 1, 0.8), _f("synthSub", 0, 1, 0.5), _f("synthPoly", 0, 1, 0),
          _f("synthDrive", 0, 1, 0.5), _f("synthCutoff", 0, 1, 0.5), _f("synthResonance", 0, 1, 0.3),
          _f("synthEnv", 0, 1, 0.5), _f("synthDecay", 0, 1, 0.3), _f("synthAttack", 0, 1, 0.1),
          _f("synthRelease", 0, 1, 0.3), _b("ampOn", True), _b("cabOn", True), _f("ampTight", 0, 1, 0.5),
          _f("ampLevel", 0, 1, 0.5), _c("ampTube", 2, 1), _b("blueBright", False), _b("blueMidBoost", False),
          _b("blueFet", False), _b("delayOn", True), _b("chorusOn", False), _b("reverbOn", True),
          _f("reverbDecay", 0.7, 8, 1.5), _f("reverbPreDelay", 0, 200, 0), _f("reverbTone", 0, 1, 0.5),
          _f("globalBpm", 30, 300, 120)]
    for n in range(5, 13):
        p += _board_slot(n)
    p += [_i("pedalSlotCount", 4, 12, 4), _b("metronomeOn", False), _b("cabMicMode", False),
          _c("cabMicSource", 2, 0), _c("cabMicBank", 6, 4)]
    p += _mic("A", 0, True, 0.4, 0.5) + _mic("B", 8, False, 0.7, 0.25)
    p += [_i("metronomeBeats", 1, 16, 4), _c("metronomeUnit", 4, 1), _b("metronomeAccent", False)]
    p += [_f(k, -12, 12, 0) for k in ("gEq31", "gEq62", "gEq125", "gEq250", "gEq500", "gEq1000", "gEq2000",
                                      "gEq4000", "gEq8000", "gEq16000")]
    p += [_b(k, False) for k in ("progressiveAir", "progressiveBright", "progressiveBite",
                                 "progressiveMidBoost", "progressiveSoar")]
    p += [_f("cleanGain", 0, 48, 0), _f("cleanLowpass", 0, 20000, 0), _b("gateOn", False),
          _b("doublerAdditive", False)]
    return p


PARAMETERS = _layout()
BY_ID = {p[0]: p for p in PARAMETERS}
assert len(PARAMETERS) == 216 and len(BY_ID) == 216
assert PARAMETERS[46][0] == "board2Type" and PARAMETERS[172][0] == "board12Attack"


def default(pid):
    return BY_ID[pid][4]


def plain(pid, value):
    """The value as the parameter would hold it: clamped into range and snapped to its grid."""
    _, kind, lo, hi, _ = BY_ID[pid]
    v = min(max(float(value), lo), hi)
    if kind == "float":
        return round(lo + round((v - lo) / 0.001) * 0.001, 3)
    return int(round(v))


def is_valid_plain(pid, value):
    return pid in BY_ID and abs(plain(pid, value) - value) < 1e-9


def is_sound_key(pid):
    """Keys of a sound snapshot: no session levels, routing, gate, tempo or metronome."""
    return pid not in ("input", "output", "gate", "gateOn", "source", "mode", "duration", "globalBpm") \
        and not pid.startswith("metronome")
