"""A small step sequencer for the music and the jingles.

A score is a tempo and a list of tracks; a track names an instrument (instruments.py) and
spells its notes as text, one token a step (a sixteenth note unless the score says otherwise):

    "A2 - - . C3 - E3+G3 ."     A2 held three steps, a rest, C3 held two, a chord, a rest
    "x . x . X . x ."          drums: x a hit, X an accented hit
    "|" separates bars for the reader and is ignored.

A track may hold fewer steps than the score; it then repeats. A looping score is rendered one
bar past its end and the ringing notes are folded onto its start (synth.fold_tail), so it loops
without a seam.
"""

from dataclasses import dataclass, field

import numpy as np

from . import instruments
from .synth import fold_tail, frames, normalize

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_hz(token):
    """'A4' is 440 Hz; sharps and flats as 'C#3' or 'Eb3'."""
    semitone = NOTE_NAMES[token[0]]
    rest = token[1:]
    if rest.startswith("#"):
        semitone, rest = semitone + 1, rest[1:]
    elif rest.startswith("b"):
        semitone, rest = semitone - 1, rest[1:]
    midi = 12 * (int(rest) + 1) + semitone
    return 440.0 * 2 ** ((midi - 69) / 12)


@dataclass
class Track:
    instrument: str
    steps: str
    gain: float = 1.0
    pan: float = 0.0  # -1 left .. 1 right


@dataclass
class Score:
    bpm: float
    bars: int
    tracks: list = field(default_factory=list)
    steps_per_beat: int = 4
    beats_per_bar: int = 4
    loop: bool = True
    peak: float = 0.7

    @property
    def step_seconds(self):
        return 60.0 / self.bpm / self.steps_per_beat

    @property
    def steps(self):
        return self.bars * self.beats_per_bar * self.steps_per_beat

    @property
    def seconds(self):
        return self.steps * self.step_seconds


def events(track, total_steps):
    """(step, held steps, token) for every note of a track over the score's length."""
    tokens = [t for t in track.steps.split() if t != "|"]
    out = []
    for step in range(total_steps):
        token = tokens[step % len(tokens)]
        if token in (".", "-"):
            continue
        held = 1
        while held < len(tokens) and tokens[(step + held) % len(tokens)] == "-":
            held += 1
        out.append((step, held, token))
    return out


def render(score, rng):
    """The score as a stereo signal: exactly its length if it loops, up to where its last note
    has rung out otherwise."""
    ring = score.beats_per_bar * score.steps_per_beat * score.step_seconds
    length = frames(score.seconds + ring)
    mix = np.zeros((length, 2))
    for track in score.tracks:
        play = instruments.INSTRUMENTS[track.instrument]
        left = np.cos((track.pan + 1) * np.pi / 4) * np.sqrt(2)
        right = np.sin((track.pan + 1) * np.pi / 4) * np.sqrt(2)
        for step, held, token in events(track, score.steps):
            accent = 1.3 if token == "X" else 1.0
            notes = [None] if token in ("x", "X") else [note_hz(n) for n in token.split("+")]
            for hz in notes:
                sound = play(hz, held * score.step_seconds, rng) * track.gain * accent
                start = frames(step * score.step_seconds)
                end = min(start + len(sound), length)
                mix[start:end, 0] += left * sound[:end - start]
                mix[start:end, 1] += right * sound[:end - start]
    if score.loop:
        mix = fold_tail(mix, score.seconds)
    else:  # a tune ends where its last note has rung out
        audible = np.nonzero(np.max(np.abs(mix), axis=1) > 1e-4 * np.max(np.abs(mix)))[0]
        mix = mix[:audible[-1] + 1]
    return normalize(mix, score.peak)
