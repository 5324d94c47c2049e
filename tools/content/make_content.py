#!/usr/bin/env python3
"""Build the song-tone library's content from tone_rows.py, deterministically.

Writes, relative to the repository root:
    resources/profiles/<id>.json   the 230 tone profile documents
    resources/data/*.json          the release catalogue, level, audition, companion and override tables
    resources/inventory.txt        every embedded resource in table order
    library/ToneTableData.cpp      the tone table's rows

The profiles' spectra come from tools/content/rendered_spectra.json, rendered through the complete
rig by tools/render_profiles (run by hand, see RenderProfilesMain.cpp); a profile not rendered yet
gets the smooth spectrum model below until it is. The library tones' level trims come from
tools/content/tone_levels.json, measured through the rig by tools/tone_levels (see ToneLevelsMain.cpp).

Run it after changing tone_rows.py, the rendered spectra or the measured levels and commit what it writes:
    python3 tools/content/make_content.py
With --check it changes nothing and fails when a committed file differs from what it would write.
"""

import hashlib
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import parameters as P  # noqa: E402
import tone_rows as T  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TONE_COUNT = 231
EXPERIMENTAL = "guitar-reference-experimental-v0.2"
HARMOSINE = "harmosine-profile-v1"
RENDERED_SPECTRA = os.path.join("tools", "content", "rendered_spectra.json")
# Library tone trims measured through the rig by tools/tone_levels (run by hand, see ToneLevelsMain.cpp).
TONE_LEVELS = os.path.join("tools", "content", "tone_levels.json")
LEVEL_TARGET_DB = -45.74
PROFILE_MIN_BYTES, PROFILE_MAX_BYTES = 11595, 20463
OWN_RIG_PROFILE_BYTES = 18473
AUDITION_RUN = "eqmatch-20261008"
# What every profile document is, in its own words: no recording of the song is behind it.
RENDERING = "synthetic reference: a seeded guitar performance of our own, rendered through this tone's rig"
WITHDRAWN_RUNS = ["eqmatch-20260912", "eqmatch-20260927"]

# Table sizes as shipped; documents are padded with blank space up to them.
DATA_SIZES = {
    "LaunchPlan.json": 3479, "EQAuditions.json": 159211, "ApprovedToneWinners.json": 6113,
    "ToneLevelTrims.json": 84842, "DIListeningLevels.json": 8046, "ReverbCompanions.json": 7181,
    "ToneRigOverrides.json": 560,
}


# ---------------------------------------------------------------- rows

class Row:
    def __init__(self, index, song, name, rid, category=0):
        self.index, self.song, self.name, self.id, self.category = index, song, name, rid, category
        self.transpose = 0
        self.di = False
        self.schema = EXPERIMENTAL
        self.rig = False


def camel(label):
    out = []
    for word in label.replace("-", " ").replace("/", " ").split():
        word = "".join(c for c in word if c.isalnum())
        if word:
            out.append(word[0].upper() + word[1:])
    return "".join(out)


def time_ranges(parts, seed):
    """A running clock through a song: one "m:ss-m:ss" range per part, continuing after parts whose
    names already carry their own range."""
    rng = random.Random(seed)
    t = rng.choice([0, 0, 4, 8, 10.5, 12])
    out = []
    for part in parts:
        d = rng.randint(16, 44) + (0.5 if rng.random() < 0.2 else 0)
        gap = rng.choice([0, 0, 6, 12, 20])
        label, _, extra = part_tuple(part) if not (isinstance(part, str) and part.startswith("#")) else (part, "", "")
        if extra == "fixed" and " - " in label:
            out.append(label.rsplit(" - ", 1)[1])
            t = max(t, seconds(out[-1].split("-")[-1]) + gap)
            continue
        out.append("%s-%s" % (clock(t), clock(t + d)))
        t += d + gap
    return out


def seconds(text):
    minutes, rest = text.split(":")
    return int(minutes) * 60 + float(rest)


def clock(seconds):
    whole = int(seconds)
    text = "%d:%02d" % (whole // 60, whole % 60)
    return text + (".5" if seconds - whole >= 0.5 else "")


def part_tuple(part):
    return part if isinstance(part, tuple) else (part, camel(part), "")


def build_rows():
    rows = []

    def add(row):
        assert row.index == len(rows)
        rows.append(row)

    for k, (song, label, rid) in enumerate(T.SINGLES):
        (rng,) = time_ranges([label], "single%d" % k)
        row = Row(k, song, "%s - %s" % (label, rng), rid)
        row.schema = HARMOSINE if 1 <= k <= 6 else EXPERIMENTAL
        add(row)

    for song, word, parts in T.CATALOGUE_SONGS:
        group = 0
        ranges = time_ranges(parts, song)
        for part, rng in zip(parts, ranges):
            if isinstance(part, str) and part.startswith("#"):
                group += 1
                row = Row(len(rows), song, "Mixed sections - Tone group %d" % group,
                          "%s_Tone_group_%d" % (word, group), 2 if part == "#2" else 1)
            else:
                label, id_part, extra = part_tuple(part)
                row = Row(len(rows), song, "%s - %s" % (label, rng), "%s_%s" % (word, id_part),
                          3 if extra == "synth" else 0)
            add(row)

    for song, name, id_part in T.LIVE_CUT:
        add(Row(len(rows), song, name, T.LIVE_CUT_PREFIX + id_part))

    song, name, rid = T.OWN_RIG
    row = Row(len(rows), song, name, rid)
    row.schema, row.rig, row.transpose = HARMOSINE, True, -1
    add(row)

    for song, word, parts in T.IMPORT_SONGS:
        for part, rng in zip(parts, time_ranges(parts, song)):
            label, id_part, extra = part_tuple(part)
            row = Row(len(rows), song, "%s - %s" % (label, rng), "%s%s_%s" % (T.IMPORT_PREFIX, word, id_part),
                      3 if extra == "synth" else 0)
            row.transpose = -12 if extra == "transpose-12" else 0
            add(row)

    for family, song, parts in (("OneV2_", T.ONE_V2_SONG, T.ONE_V2), ("TeenSpiritV2_", T.TEEN_V2_SONG, T.TEEN_V2)):
        for name, id_part in parts:
            row = Row(len(rows), song, name, family + id_part, 4 if id_part == "DoubleKick" else 0)
            row.schema, row.rig = HARMOSINE, True
            add(row)

    for base, date, word, parts in T.DI_SONGS:
        for part, rng in zip(parts, time_ranges(parts, base + " DI")):
            label, id_part, extra = part_tuple(part)
            name = label if extra == "fixed" else "%s - %s" % (label, rng)
            row = Row(len(rows), base + " - DI", name, "DIFit_%s_%s_%s" % (date, word, id_part))
            row.schema, row.rig, row.di = HARMOSINE, True, True
            row.transpose = -1 if extra == "transpose-1" else 0
            add(row)

    assert len(rows) == TONE_COUNT, len(rows)
    assign_rig_columns(rows)
    return rows


def song_runs(rows):
    runs = []
    for row in rows:
        if runs and runs[-1][-1].song == row.song:
            runs[-1].append(row)
        else:
            runs.append([row])
    return runs


def spread_by_song(rows, counts, fixed, seed):
    """Hands out values with exact counts so that the rows of a song mostly share one value."""
    rng = random.Random(seed)
    runs = [[r for r in run if r.index not in fixed] for run in song_runs(rows)]
    rng.shuffle(runs)
    order = [r for run in runs for r in run]
    values = list(range(len(counts)))
    rng.shuffle(values)
    sequence = [v for v in values for _ in range(counts[v])]
    assert len(sequence) == len(order)
    result = dict(fixed)
    for row, value in zip(order, sequence):
        result[row.index] = value
    return result


def exact_picks(rng, candidates, count):
    chosen = sorted(candidates)
    rng.shuffle(chosen)
    return set(chosen[:count])


def r3(v):
    return round(v, 3)


def assign_rig_columns(rows):
    rng = random.Random(20261018)
    n = len(rows)
    synth = [r.index for r in rows if r.category == 3]
    amp_fixed = {i: 8 for i in synth}
    amp_fixed[189] = 11
    amps = spread_by_song(rows, [42, 46, 50, 18, 26, 7, 2, 36, 0], amp_fixed, "amp")
    cabs = spread_by_song(rows, [4, 101, 25, 92, 9], {}, "cab")
    pedal_values = [v for v, c in enumerate([150, 25, 2, 2, 20, 2, 30]) for _ in range(c)]
    pedal_values.remove(1)
    rng.shuffle(pedal_values)
    pedals = {6: 1}
    for i in [i for i in range(n) if i != 6]:
        pedals[i] = pedal_values.pop()

    no_pedal = [i for i in range(n) if pedals[i] == 0]
    with_pedal = [i for i in range(n) if pedals[i] != 0]
    zero_pedal_drive = exact_picks(rng, no_pedal, len(no_pedal) - 71) | exact_picks(rng, with_pedal, 30)
    zero_delay = exact_picks(rng, [i for i in range(n) if i not in (95, 96)], 137)
    zero_reverb = exact_picks(rng, range(n), 28)
    doublers = [0.0] * 99 + [0.1] * 120 + [0.12, 0.18, 0.2, 0.22, 0.35, 0.478, 0.506, 0.6, 0.12, 0.2, 0.35, 0.6]
    rng.shuffle(doublers)

    for row in rows:
        i = row.index
        row.amp, row.cab, row.pedal = amps[i], cabs[i], pedals[i]
        clean = row.amp == 0 or "Clean" in row.name or "clean" in row.name or "Acoustic" in row.name
        row.drive = r3(rng.uniform(0.1, 0.45) if clean else rng.uniform(0.4, 0.95))
        row.pedalDrive = 0.0 if i in zero_pedal_drive else r3(rng.uniform(0.1, 0.9))
        row.pedalLevel = r3(rng.uniform(0.4, 0.98))
        row.bass, row.middle, row.treble = (r3(rng.uniform(0.25, 0.8)) for _ in range(3))
        row.presence, row.resonance = r3(rng.uniform(0.2, 0.8)), r3(rng.uniform(0.2, 0.75))
        row.master = r3(rng.uniform(0.2, 0.8))
        row.delay = 0.0 if i in zero_delay else r3(rng.uniform(0.05, 0.36))
        row.time = round(rng.uniform(90, 560), 2)
        row.reverb = 0.0 if i in zero_reverb else r3(rng.uniform(0.04, 0.36))
        row.doubler = doublers[i]
    # The extremes of each column, so the table spans the ranges it is specified with.
    rows[3].drive, rows[88].drive = 0.97, 0.075
    rows[12].master, rows[150].master = 0.85, 0.15
    rows[48].pedalLevel, rows[201].pedalLevel = 1.0, 0.364
    rows[95].time, rows[96].time = 77.08, 96.5
    rows[121].time = 583.0
    rows[[r.index for r in rows if r.delay > 0][5]].delay = 0.398
    rows[[r.index for r in rows if r.reverb > 0][7]].reverb = 0.395


# ---------------------------------------------------------------- spectra

def band_centre(i):
    return 60.0 * 200.0 ** (i / 127.0)


# Cabinet voicings: (low cut Hz, low resonance Hz, presence Hz, presence dB, roll-off Hz)
CABINET_VOICES = [(75, 105, 2600, 4.0, 5200), (82, 115, 2300, 3.0, 4800), (70, 100, 2900, 4.5, 5600),
                  (78, 95, 2500, 2.5, 5000), (72, 110, 3100, 3.5, 5400)]
# Amp voicings: (mid centre Hz, mid dB, high tilt dB/oct above 1 kHz)
AMP_VOICES = [(600, -1.5, -2.0), (800, 2.5, -0.5), (750, 1.5, 0.0), (850, 3.0, 0.3), (700, 1.0, 0.5),
              (650, -2.0, 0.8), (900, 2.0, 0.2), (800, 3.5, 0.4), (1200, 0.0, 1.5)]


def peak(f, centre, gain_db, octaves):
    x = math.log2(f / centre) / octaves
    return gain_db * math.exp(-0.5 * x * x)


def rig_spectrum(row, seed):
    """A smooth model of a rig's long-term spectrum: pickup, amp voicing, tone stack, cabinet."""
    rng = random.Random(seed)
    low_cut, low_res, pres_f, pres_db, roll = CABINET_VOICES[row.cab]
    mid_f, mid_db, tilt = AMP_VOICES[min(row.amp, 8)]
    ripple = [(rng.uniform(-1.2, 1.2), rng.uniform(1.5, 6.0), rng.uniform(0, 2 * math.pi)) for _ in range(3)]
    values = []
    for i in range(128):
        f = band_centre(i)
        octs_above_1k = max(0.0, math.log2(f / 1000.0))
        v = -4.5 * octs_above_1k + (tilt + 3.0 * row.drive) * octs_above_1k
        v -= 12.0 * math.log10(1 + (low_cut / f) ** 4)
        v -= 24.0 * math.log10(1 + (f / roll) ** 4)
        v += peak(f, low_res, 2.0 + 5.0 * row.resonance, 0.35)
        v += peak(f, pres_f, pres_db + 6.0 * (row.presence - 0.5), 0.5)
        v += peak(f, mid_f, mid_db + 10.0 * (row.middle - 0.5), 0.9)
        v += peak(f, 110, 10.0 * (row.bass - 0.5), 0.8) + peak(f, 3000, 9.0 * (row.treble - 0.5), 0.9)
        v += sum(a * math.sin(k * i / 127.0 * math.pi + ph) for a, k, ph in ripple)
        values.append(v)
    return values


def normalised(values):
    mean = sum(values) / len(values)
    return [round(v - mean, 2) + 0.0 for v in values]


def rendered_spectra():
    """Rendered (linked, left, right) rows and analysis frames by profile id; empty before the first render."""
    text = read_text(RENDERED_SPECTRA)
    doc = json.loads(text) if text is not None else {}
    return doc.get("profiles", {}), doc.get("frames", {})


def channel_rows(row, seed, rendered):
    if row.id in rendered:
        rows = rendered[row.id]
        if len(rows) != 3 or any(len(values) != 128 for values in rows):
            raise SystemExit("%s: rendered spectra of %s are not three rows of 128" % (RENDERED_SPECTRA, row.id))
        # Already relative (row means removed) and rounded to 0.01 dB by the renderer.
        return tuple([round(v, 2) + 0.0 for v in values] for values in rows)
    linked = rig_spectrum(row, seed)
    rng = random.Random(seed + ":stereo")
    width = 0.3 + 2.0 * row.doubler + 1.5 * row.reverb
    tilt = rng.uniform(-1, 1) * width
    left = [v + tilt * (i / 127.0 - 0.5) + 0.3 * width * math.sin(i * 0.21) for i, v in enumerate(linked)]
    right = [2 * v - l for v, l in zip(linked, left)]
    return normalised(linked), normalised(left), normalised(right)


# ---------------------------------------------------------------- rigs

def effect_switches(params):
    params["delayOn"] = 1 if params["delay"] > 0 else 0
    params["chorusOn"] = 1 if params["chorusMix"] > 0 else 0
    params["reverbOn"] = 1 if params["reverb"] > 0 else 0


def row_parameters(row, amp=None):
    """The parameters a row's table columns give, as plain values."""
    values = {"pedalOn": 1 if row.pedal else 0, "pedal": row.pedal, "pedalDrive": row.pedalDrive,
              "pedalLevel": row.pedalLevel, "bass": row.bass, "middle": row.middle, "treble": row.treble,
              "presence": row.presence, "resonance": row.resonance, "master": row.master,
              "amp": row.amp if amp is None else amp, "cab": row.cab, "drive": row.drive, "ampOn": 1, "cabOn": 1,
              "delay": row.delay, "time": row.time, "reverb": row.reverb, "doubler": row.doubler}
    return {k: P.plain(k, v) for k, v in values.items()}


def full_rig(row, seed, amp=None):
    """A complete rig in parameter order: defaults, the row's columns and a few tone-specific settings."""
    rng = random.Random(seed)
    params = {pid: P.default(pid) for pid, *_ in P.PARAMETERS if P.is_sound_key(pid) and pid not in P.SESSION_KEYS}
    params.update(row_parameters(row, amp))
    tweaks = {"delayFeedback": rng.uniform(0.12, 0.4), "delayTone": rng.uniform(0.3, 0.8),
              "reverbDecay": rng.uniform(1.1, 2.8), "reverbTone": rng.uniform(0.35, 0.65),
              "ampLevel": rng.uniform(0.4, 0.6), "ampTight": rng.uniform(0.3, 0.7),
              "micAPosition": rng.uniform(0.2, 0.6), "micADistance": rng.uniform(0.2, 0.6)}
    for band in ("eq90", "eq250", "eq750", "eq2200", "eq6500", "gEq125", "gEq1000", "gEq4000"):
        tweaks[band] = rng.uniform(-3, 3)
    params.update({k: P.plain(k, v) for k, v in tweaks.items()})
    effect_switches(params)
    return params


# ---------------------------------------------------------------- writing

def dump(doc, indent=2):
    return json.dumps(doc, indent=indent, ensure_ascii=False)


def padded(text, size, what):
    """The document grown to size bytes with blank space before its closing brace."""
    data = text.encode("utf-8")
    if len(data) > size:
        raise SystemExit("%s is %d bytes, more than its %d" % (what, len(data), size))
    body = text.rstrip()
    assert body.endswith("}")
    fill = size - len((body[:-1]).encode("utf-8")) - 2
    return body[:-1] + " " * fill + "}\n"


def profile_document(row, rendered, frames):
    seed = "profile:" + row.id
    linked, left, right = channel_rows(row, seed, rendered)
    doc = {"name": row.name, "schema": row.schema}
    if row.schema == EXPERIMENTAL:
        level = random.Random(seed).uniform(-44, -30)
        doc["source"] = {"song": row.song, "part": row.name, "rendering": RENDERING}
        doc["analysis"] = {"bands": 128, "lowHz": 60, "highHz": 12000, "bandwidth": "third-octave",
                           "frames": frames.get(row.id, random.Random(seed).randint(180, 1400))}
        doc["band_centres_hz"] = [round(band_centre(i), 1) for i in range(128)]
        doc["channel_profiles"] = {
            key: {"relative_spectrum_db": values,
                  "absolute_spectrum_db": [round(v + level, 2) for v in values]}
            for key, values in (("linked", linked), ("left", left), ("right", right))}
    else:
        doc["source"] = {"rendering": RENDERING}
        doc["channel_profiles"] = {key: {"relative_spectrum_db": values}
                                   for key, values in (("linked", linked), ("left", left), ("right", right))}
        if not row.rig:
            doc["band_centres_hz"] = [round(band_centre(i), 1) for i in range(128)]
            doc["smoothed_db"] = {key: [round(sum(values[max(0, i - 2):i + 3]) / len(values[max(0, i - 2):i + 3]), 2)
                                        for i in range(128)]
                                  for key, values in (("linked", linked), ("left", left), ("right", right))}
    if row.rig:
        doc["song"] = row.song
        doc["name"] = row.name
        amp = 2 if row.amp > 8 else None
        parameters = full_rig(row, "rig:" + row.id, amp)
        model = AMP_MODEL_NAMES[amp if amp is not None else row.amp]
        if is_clean_part(row):
            parameters.update(clean_road(row, "clean:" + row.id))
            model = CLEAN_PREAMP
        rig = {"ampModel": model, "parameters": parameters}
        if row.index == 126:
            rig["parameters"]["duration"] = 2
            rig["notes"] = "Whole-song rig, tuned a semitone down; the learn window covers the full intro."
            doc["band_centres_hz"] = [round(band_centre(i), 1) for i in range(128)]
        doc["rig"] = rig
    text = dump(doc) + "\n"
    size = len(text.encode("utf-8"))
    if row.index == 126:
        return padded(text, OWN_RIG_PROFILE_BYTES, row.id)
    if size < PROFILE_MIN_BYTES:
        return padded(text, PROFILE_MIN_BYTES + random.Random(seed).randint(0, 600), row.id)
    if size > PROFILE_MAX_BYTES:
        raise SystemExit("profile %s is %d bytes" % (row.id, size))
    return text


AMP_MODEL_NAMES = ["Clean tube", "British head capture", "515 / V30 full rig", "515 red capture", "515 blue capture",
                   "Mega boogie 4 full rig", "Slow 1000 lead rig", "Sexi Super Lead capture", "Guitar synth",
                   "Crunch Lab (experimental)"]
AMP_VOICE_NAMES = ["Glass / Clean", "Ember / Blues & classic rock", "Voltage / Hard rock", "Forge / Metal",
                   "Heavy Metal"]


def read_text(path):
    full = os.path.join(ROOT, path)
    if not os.path.isfile(full):
        return None
    with open(full, encoding="utf-8", newline="") as f:
        return f.read()


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


# ---------------------------------------------------------------- tables

def release_key(song):
    for suffix in (" - Tone Only", " - DI", " - V2"):
        if song.endswith(suffix):
            return release_key(song[:-len(suffix)])
    if song == T.ONE_V2_SONG[:-len(" - V2")]:
        return "One"
    return song


def listed_rows(rows):
    return [121, 122, 123] + [i for i in range(183, 231) if i != 185]


def launch_plan(rows):
    keys = []
    for i in listed_rows(rows):
        key = release_key(rows[i].song)
        if key not in keys:
            keys.append(key)
    assert sorted(keys) == sorted(T.RELEASES), (keys, list(T.RELEASES))
    doc = {"version": 1, "plan": "launch-20261101",
           "releaseNames": {k: T.RELEASES[k][0] for k in keys},
           "releaseStyles": {k: T.RELEASES[k][1] for k in keys},
           "releaseOrder": keys}
    return dump(doc)


def snapshot94(row, seed, changes=None):
    """A 94-key sound snapshot of a row's rig: its table columns, effect and EQ settings and slot 2."""
    keys = ["drive", "delay", "time", "reverb", "doubler", "delayFeedback", "delayTone", "manualBpm", "chorusMix",
            "chorusRate", "chorusDepth", "wahPosition", "delaySync", "wahOn", "delayMode", "delayDivision", "roomIr",
            "pedalDrive", "pedalLevel", "bass", "middle", "treble", "presence", "resonance", "master", "pedalTone",
            "boostTight", "compressAmount", "compressAttack", "eq90", "eq250", "eq750", "eq2200", "eq6500",
            "pedalOn", "pedal", "amp", "cab"]
    keys += ["board2" + f for f in ("Type", "On", "Drive", "Level", "Tone", "Tight", "Compression", "Position", "Attack")]
    keys += ["synthLevel", "synthSquare", "synthSub", "synthPoly", "synthDrive", "synthCutoff", "synthResonance",
             "synthEnv", "synthDecay", "synthAttack", "synthRelease", "ampOn", "cabOn", "ampTight", "ampLevel",
             "ampTube", "blueBright", "blueMidBoost", "blueFet", "delayOn", "chorusOn", "reverbOn", "reverbDecay",
             "reverbPreDelay", "reverbTone", "pedalSlotCount", "cabMicMode", "cabMicSource", "cabMicBank"]
    keys += ["micA" + f for f in ("Type", "Speaker", "On", "Phase", "Position", "Distance", "Level", "Pan")]
    keys += ["gEq31", "gEq62", "gEq125", "gEq250", "gEq500", "gEq1000", "gEq2000", "gEq4000", "gEq8000", "gEq16000"]
    assert len(keys) == 94 and len(set(keys)) == 94
    rig = {k: P.default(k) for k in keys}
    rig.update({k: v for k, v in row_parameters(row).items() if k in rig})
    rng = random.Random(seed)
    if changes:
        for k in changes:
            rig[k] = P.plain(k, rig[k] + rng.uniform(-changes[k], changes[k]))
    effect_switches(rig)
    return rig


def auditions(rows):
    tones = [121, 122, 123, 124, 125, 126, 8, 9, 14, 19, 38, 41, 58, 86, 127, 140, 160, 183, 192, 200]
    changes = {"bass": 0.08, "middle": 0.1, "treble": 0.08, "presence": 0.1, "eq250": 2.5, "eq750": 2.0,
               "eq2200": 2.5, "eq6500": 2.0, "gEq125": 2.0, "gEq2000": 2.0, "gEq4000": 2.0, "drive": 0.05}
    entries = []
    plan = [(t, "primary", AUDITION_RUN) for t in tones]
    plan += [(123, "alternative", WITHDRAWN_RUNS[1]), (8, "alternative", WITHDRAWN_RUNS[1]),
             (124, "alternative", AUDITION_RUN), (19, "alternative", AUDITION_RUN)]
    for t, kind, run in plan:
        row = rows[t]
        old = snapshot94(row, "old")
        new = snapshot94(row, "new:%d:%s" % (t, kind), changes)
        recipe = hashlib.sha256(json.dumps(new, sort_keys=True).encode("utf-8")).hexdigest()
        rng = random.Random("similarity:%d:%s" % (t, kind))
        old_similarity = round(rng.uniform(71, 86), 1)
        entries.append({"id": "%s-%03d-%s" % (run, t, kind), "recipeSha256": recipe, "index": t,
                        "referenceId": row.id, "song": row.song, "tone": row.name, "analysisRun": run,
                        "kind": kind, "oldSimilarity": old_similarity,
                        "newSimilarity": round(old_similarity + rng.uniform(-2.5, 9), 1),
                        "caveat": "Synthetic audition data: the new rig is the old one with seeded changes, "
                                  "and both similarities are generated figures, not measurements.",
                        "old": old, "new": new})
    manifest = {"version": 1, "run": AUDITION_RUN, "entries": entries, "withdrawnRuns": WITHDRAWN_RUNS}

    keep_old = {124, 14, 127}
    by_tone = {}
    for e in entries:
        by_tone.setdefault(e["index"], []).append(e)
    choices = []
    for t in tones:
        # Tone 8's decision was made on the withdrawn run's alternative, so it is never applied.
        e = by_tone[t][1] if t == 8 else by_tone[t][0]
        choices.append({"id": e["id"], "index": t, "recipeSha256": e["recipeSha256"],
                        "decision": "keep-old" if t in keep_old else "keep-new",
                        "song": e["song"], "tone": e["tone"], "kind": e["kind"]})
    approved = {"version": 1, "run": AUDITION_RUN,
                "basis": "Synthetic audition data: decisions set by the content generator for the "
                         "eqmatch-20261008 proposals; no listening review took place.",
                "choices": choices}
    return dump(manifest), dump(approved, indent=1)


def is_clean_part(row):
    name = row.name.lower()
    return "clean" in name or "acoustic" in name


CLEAN_PREAMP = "Clean preamp (amp off)"


def clean_road(row, seed):
    """A clean part's rig: the linear clean preamp with the amp off and no drive pedal, band-limited
    like a clean channel; an acoustic part has no guitar cabinet either. The reference renderer
    plays clean parts through the same road (tools/render_profiles)."""
    rng = random.Random(seed)
    acoustic = "acoustic" in row.name.lower()
    return {"ampOn": 0, "pedalOn": 0, "cleanGain": round(rng.uniform(9, 15), 2),
            "cleanLowpass": round(rng.uniform(12000, 16000) if acoustic else rng.uniform(7000, 10000)),
            "cabOn": 0 if acoustic else 1}


def is_library(row):
    return row.category in (0, 3)


def measured_levels():
    """Measured [rawTrimDb, matchedTrimDb] by tone index, with the additive double's outputSafetyDb
    third for the tones that have one; empty before the first measurement."""
    text = read_text(TONE_LEVELS)
    return {int(k): v for k, v in json.loads(text)["tones"].items()} if text is not None else {}


def level_trims(rows):
    rng = random.Random("levels")
    measured = measured_levels()
    tones = []
    library = [r for r in rows if is_library(r)]
    for row in library:
        # A tone not measured yet plays untrimmed until it is.
        raw, matched = measured.get(row.index, (0.0, 0.0))[:2]
        # Some loud tones keep a turn-down whatever the learning state: never below the
        # measured trims, so it changes nothing while level matching is on.
        always = 0
        if rng.random() < 0.3 and max(raw, matched) < -1.5:
            always = math.ceil(rng.uniform(max(raw, matched), -1.0) * 100) / 100
        tones.append({"index": row.index, "song": row.song, "name": row.name, "rawTrimDb": raw,
                      "matchedTrimDb": matched, "referenceEqGainDb": round(raw - matched, 2), "alwaysTrimDb": always})
    # Entries kept from earlier editions of the table: renamed parts, tone groups, retired rows.
    for row in library[36:56]:
        raw = rng.uniform(-9, 6)
        tones.append({"index": row.index, "song": row.song, "name": row.name.split(" - ")[0] + " (first edit)",
                      "rawTrimDb": round(raw, 2), "matchedTrimDb": round(raw - 0.8, 2),
                      "referenceEqGainDb": 0.8, "alwaysTrimDb": 0})
    for row in [r for r in rows if r.category in (1, 2)][:20]:
        raw = rng.uniform(-9, 6)
        tones.append({"index": row.index, "song": row.song, "name": row.name, "rawTrimDb": round(raw, 2),
                      "matchedTrimDb": round(raw + 0.5, 2), "referenceEqGainDb": -0.5, "alwaysTrimDb": 0})
    retired = sorted(random.Random("retired").sample(range(231, 386), 60)) + [386]
    for k, index in enumerate(retired):
        row = rows[(k * 7) % TONE_COUNT]
        raw = rng.uniform(-9, 6)
        tones.append({"index": index, "song": row.song, "name": row.name, "rawTrimDb": round(raw, 2),
                      "matchedTrimDb": round(raw - 0.4, 2), "referenceEqGainDb": 0.4, "alwaysTrimDb": 0,
                      "playbackBoostDb": 0, "unlearnedCeilingTrimDb": 0})
    tones.sort(key=lambda e: e["index"])
    assert len(tones) == 278, len(tones)
    return dump({"version": 3, "targetDb": LEVEL_TARGET_DB, "measure": "gated RMS after the output stage, dBFS",
                 "tones": tones})


def di_levels(rows):
    rng = random.Random("di")
    di = [r for r in rows if r.di]
    refs = [(r.id, r.song, r.name) for r in di] + [("DIFit_20261020_WolvesWeir_Outro", di[0].song, "Outro")]
    tones = []
    for k, (rid, song, name) in enumerate(refs):
        tones.append({"index": 318 + (k * 57) // 35, "reference": rid, "name": name,
                      "outputLiftDb": round(rng.uniform(0.5, 5.5), 2),
                      "songPeakAtOutputZeroDb": round(rng.uniform(-14, -4), 2)})
    assert len(tones) == 36 and tones[0]["index"] == 318 and tones[-1]["index"] == 375
    return dump({"schema": "vevudurur-di-listening-levels-v1", "version": 1, "tones": tones})


def reverb_companions(rows):
    rng = random.Random("companions")
    live = [121, 123, 124, 8, 14, 55, 59, 107, 113, 127, 160]
    retired = ["LibraryV2_%s" % w for w in ("EmberRoad_Lead", "Seaglass_Chorus", "PaperCrown_Rhythm",
                                             "DustDevil_Solo", "Satellite_Bridge", "GlassHorizon_Solo",
                                             "BrineCathedral_Verse", "SodiumLights_Riff", "IronTide_Intro",
                                             "Magnesium_Chorus", "FallenOrchard_Solo", "HollowMoon_Bridge")]
    measured = measured_levels()
    out = []
    for i in live:
        mix, safety = round(rng.uniform(0.12, 0.4), 3), round(rng.uniform(-3, -0.5), 2)
        # The measured level the double adds, once measured, takes the place of the estimate.
        if len(measured.get(i, ())) > 2:
            safety = measured[i][2]
        out.append({"reference": rows[i].id, "song": rows[i].song, "name": rows[i].name,
                    "mix": mix, "outputSafetyDb": safety,
                    "companion": "room double", "note": "A short room double of the same rendered part."})
    for rid in retired:
        out.append({"reference": rid, "song": "", "name": "", "mix": round(rng.uniform(0.12, 0.4), 3),
                    "outputSafetyDb": round(rng.uniform(-3, -0.5), 2), "companion": "room double",
                    "note": "Retired tone; kept for older saved states."})
    assert len({r["reference"] for r in out}) == len(out) == 23
    return dump({"schema": "vevudurur-reference-doubles-v1", "version": 1,
                 "basis": "Additive room doubles of the rendered references; mixes and safety trims are set "
                          "by the content generator, not measured.", "rows": out})


# Hand-tuned corrections of live-cut rows: their reference takes sit brighter or darker in the
# mix than the plain table rig gives.
LIVE_CUT_CORRECTIONS = [
    (122, {"presence": 0.46, "eq2200": 1.5}),
    (125, {"treble": 0.48, "eq6500": -1.0}),
]


def rig_overrides(rows):
    tones = [{"id": rows[i].id, "song": rows[i].song, "name": rows[i].name, "parameters": parameters}
             for i, parameters in LIVE_CUT_CORRECTIONS]
    assert all(rows[i].id.startswith(T.LIVE_CUT_PREFIX) for i, _ in LIVE_CUT_CORRECTIONS)
    return dump({"version": 1, "basis": "Hand-tuned corrections for the live-cut family.", "tones": tones})


# ---------------------------------------------------------------- inventory and C++ table

def inventory(rows):
    profile = {}
    for r in rows:
        profile.setdefault(r.id, r)
    by = lambda indices: ["res profiles/%s.json" % rows[i].id for i in indices]  # noqa: E731
    lines = ["# Embedded resources in table order. Written by tools/content/make_content.py;",
             "# the format is described in tools/resources/embed_resources.py.",
             "# 0..34: tone profiles of the direct-input-fit releases"]
    lines += by(range(196, 231))
    lines += ["# 35..41: data tables"] + ["res data/" + f for f in DATA_SIZES]
    lines += ["# 42: own-rig tone profile"] + by([126])
    lines += ["# 43..55: second recordings"] + by(range(183, 196))
    lines += ["# 56..111: the 2026-10-18 import"] + by(range(127, 183))
    lines += ["# 112..116: the live-cut family"] + by(range(121, 126))
    lines += ["# 117..188: artwork, in the order of its manifest", "art-manifest"]
    lines += ["# 189..195: single tones (rows 0 and 7 share one profile)"] + by(range(0, 7))
    lines += ["# 196..208: neural model images; file name order is model-bank slot order",
              "res-glob models/*.snmodel"]
    lines += ["# 209..213: cabinet impulse responses"] + [
        "res cabinets/" + f for f in ("Greenback606.wav", "Greenback57.wav", "Vintage3057.wav", "MesaV30SM57.wav",
                                      "EVM12L4x12Blend.wav")]
    lines += ["# 214..326: catalogue tone profiles"] + by(range(8, 121))
    return "\n".join(lines) + "\n"


def cpp_string(text):
    out = []
    for ch in text:
        if ch in "\\\"":
            out.append("\\" + ch)
        elif ord(ch) < 128:
            out.append(ch)
        else:
            out.append("".join("\\x%02x\"\"" % b for b in ch.encode("utf-8")))
    return "\"" + "".join(out) + "\""


def cpp_float(v):
    text = repr(float(v))
    return text + "f"


def tone_table_source(rows, sizes):
    # Profile addresses and literal sizes keep the table constant-initialised, ready before any code runs.
    lines = ["// Written by tools/content/make_content.py from tools/content/tone_rows.py; do not edit.",
             "#include \"library/ToneTable.h\"", "", "#include \"VevudururResources.h\"", "",
             "namespace VR = VevudururResources;", "",
             "// name, song, profile, size, amp, cab, pedal, drive, pedalDrive, pedalLevel, bass, middle, treble,",
             "// presence, resonance, master, delay, time, reverb, doubler, category, builtInTranspose, diRecording",
             "const ToneRecord toneTable[toneCount] = {"]
    for r in rows:
        res = r.id + "_json"
        numbers = ", ".join([str(r.amp), str(r.cab), str(r.pedal)] +
                            [cpp_float(v) for v in (r.drive, r.pedalDrive, r.pedalLevel, r.bass, r.middle, r.treble,
                                                    r.presence, r.resonance, r.master, r.delay, r.time, r.reverb,
                                                    r.doubler)] +
                            [str(r.category), str(r.transpose), "true" if r.di else "false"])
        lines.append("    /* %3d */ { %s, %s, VR::%sBytes, %d, %s }," % (r.index, cpp_string(r.name), cpp_string(r.song),
                                                                         res, sizes[r.id], numbers))
    lines += ["};", "", "const char* const ampModelNames[ampModelNameCount] = {"]
    lines += ["    %s," % cpp_string(n) for n in AMP_MODEL_NAMES]
    lines += ["};", "", "const char* const ampVoiceNames[ampVoiceNameCount] = {"]
    lines += ["    %s," % cpp_string(n) for n in AMP_VOICE_NAMES]
    lines += ["};", "", "const char* const locomotiveAliasSong = %s;" % cpp_string(T.LOCOMOTIVE_ALIAS_SONG),
              ""]
    return "\n".join(lines)


def content():
    """Every file the tool writes, by path relative to the repository root."""
    rows = build_rows()
    ids = {}
    for r in rows:
        if r.id in ids and not (ids[r.id] == 0 and r.index == 7):
            raise SystemExit("resource id %s used by rows %d and %d" % (r.id, ids[r.id], r.index))
        ids.setdefault(r.id, r.index)
    if len({(r.song, r.name) for r in rows}) != TONE_COUNT:
        raise SystemExit("two rows share a song and a name")

    files, sizes = {}, {}
    rendered, frames = rendered_spectra()
    for r in rows:
        if r.index != 7:
            text = profile_document(r, rendered, frames)
            sizes[r.id] = len(text.encode("utf-8"))
            files[os.path.join("resources", "profiles", r.id + ".json")] = text

    manifest, approved = auditions(rows)
    tables = {"LaunchPlan.json": launch_plan(rows), "EQAuditions.json": manifest,
              "ApprovedToneWinners.json": approved, "ToneLevelTrims.json": level_trims(rows),
              "DIListeningLevels.json": di_levels(rows), "ReverbCompanions.json": reverb_companions(rows),
              "ToneRigOverrides.json": rig_overrides(rows)}
    for name, text in tables.items():
        files[os.path.join("resources", "data", name)] = padded(text, DATA_SIZES[name], name)

    files[os.path.join("resources", "inventory.txt")] = inventory(rows)
    files[os.path.join("library", "ToneTableData.cpp")] = tone_table_source(rows, sizes)
    return files


def main():
    check = "--check" in sys.argv[1:]
    files = content()
    profiles = os.path.join("resources", "profiles")
    present = {os.path.join(profiles, f) for f in os.listdir(os.path.join(ROOT, profiles))} \
        if os.path.isdir(os.path.join(ROOT, profiles)) else set()
    stale = present - set(files)
    if check:
        # The committed content must be exactly what the row source gives.
        differing = sorted(p for p, text in files.items() if read_text(p) != text) + sorted(stale)
        for path in differing:
            print("make_content: %s is not what tools/content/tone_rows.py and rendered_spectra.json give" % path, file=sys.stderr)
        return 1 if differing else 0
    for path, text in files.items():
        if read_text(path) != text:
            write(path, text)
    for path in stale:
        os.remove(os.path.join(ROOT, path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
