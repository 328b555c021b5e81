"""The menus' clicks, the typewriter tick and the short tunes: mission won, mission failed and
the coin bonus (scores for the sequencer)."""

from .catalog import everywhere
from .sequencer import Score, Track, render
from .synth import bandpass, decay, fade, frames, highpass, noise, normalize, sine


def click(rng):
    """A button press: a soft tap with a short bright blip."""
    n = frames(0.06)
    tap = bandpass(noise(n, rng), 1500, 6000) * decay(n, 0.004)
    blip = sine(2400, n) * decay(n, 0.012)
    return fade(normalize(tap + 0.6 * blip, 0.7), 0, 0.005)


def tick(rng):
    """A typewriter key: a hard, very short strike with a faint ring of the type bar."""
    n = frames(0.05)
    strike = highpass(noise(n, rng), 3000) * decay(n, 0.0025)
    ring = sine(3800, n) * decay(n, 0.01)
    return fade(normalize(strike + 0.25 * ring, 0.7), 0, 0.005)


WIN = Score(bpm=132, bars=2, loop=False, peak=0.8, tracks=[
    Track("brass", "C4 . E4 . G4 . C5 - - . G4 . C5 - - - | - - - - - - - - . . . . . . . ."),
    Track("brass", "G3 . C4 . E4 . G4 - - . E4 . E4+G4 - - - | - - - - - - - - . . . . . . . .",
          gain=0.7),
    Track("bass", "C2 . . . . . . . . . . . C2 - - - | - - - - . . . . . . . . . . . .",
          gain=0.8),
    Track("snare", "x x x x x x x x x x x X . . . . | . . . . . . . . . . . . . . . .",
          gain=0.5),
    Track("crash_cymbal", ". . . . . . . . . . . . x . . . | . . . . . . . . . . . . . . . ."),
])

FAIL = Score(bpm=84, bars=2, loop=False, peak=0.75, tracks=[
    Track("brass", "G3 - . F#3 - . F3 - . E3 - - - - - - | - - - . . . . . . . . . . . . .",
          gain=0.9),
    Track("pad", "C3+Eb3 - - - - - - - - B2+D3 - - - - - - | - - - - . . . . . . . . . . . ."),
    Track("bass", "C2 - - - - - - - - G1 - - - - - - | - - - - . . . . . . . . . . . ."),
])

COIN = Score(bpm=180, bars=1, loop=False, peak=0.7, tracks=[
    Track("chip", "B5 E6 - - - - . . . . . . . . . ."),
])

SOUNDS = [
    everywhere("click", click),
    everywhere("tick", tick),
    everywhere("win", lambda rng: render(WIN, rng)),
    everywhere("fail", lambda rng: render(FAIL, rng)),
    everywhere("bonus", lambda rng: render(COIN, rng)),
]
