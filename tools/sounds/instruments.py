"""The sequencer's instruments. Each plays one note: instrument(hz, held_seconds, rng) returns a
mono signal that lasts the held time plus its release. Drums ignore the pitch."""

import numpy as np

from .synth import (RATE, adsr, bandpass, decay, frames, glide, highpass, lowpass, noise, saw, sine,
                    square, swept, triangle)


def _note(held, release):
    return frames(held + release)


def bass(hz, held, rng):
    """A plucked synth bass: saw and sub square, the filter closing as the note decays."""
    n = _note(held, 0.08)
    tone = saw(hz, n) + 0.6 * square(hz / 2, n)
    tone = swept(tone, 250 + 1400 * decay(n, 0.12))
    return 0.5 * tone * adsr(n, 0.004, 0.25, 0.55, 0.08)


def pluck(hz, held, rng):
    """A short bright arpeggio note."""
    n = _note(held, 0.15)
    tone = triangle(hz, n) + 0.35 * saw(hz * 2, n)
    return 0.35 * lowpass(tone, 4000) * decay(n, 0.16)


def lead(hz, held, rng):
    """A square lead with a delayed vibrato."""
    n = _note(held, 0.12)
    t = np.arange(n) / RATE
    vibrato = 1 + 0.006 * np.sin(2 * np.pi * 5.5 * t) * np.clip(t / 0.25, 0, 1)
    tone = lowpass(square(hz * vibrato, n, 0.4), 3200)
    return 0.3 * tone * adsr(n, 0.01, 0.2, 0.7, 0.12)


def pad(hz, held, rng):
    """Three detuned saws, softened, swelling in and out."""
    n = _note(held, 0.6)
    tone = sum(saw(hz * d, n) for d in (0.996, 1.0, 1.004))
    return 0.18 * lowpass(tone, 1400) * adsr(n, 0.35, 0.5, 0.8, 0.6)


def keys(hz, held, rng):
    """A soft electric piano: a sine with a bell-like overtone that fades first."""
    n = _note(held, 0.4)
    tone = sine(hz, n) + 0.3 * sine(hz * 2, n) * decay(n, 0.3) + 0.15 * sine(hz * 7, n) * \
        decay(n, 0.04)
    return 0.35 * tone * adsr(n, 0.003, 0.8, 0.5, 0.4)


def brass(hz, held, rng):
    """A fanfare horn: saws whose filter opens as the note swells."""
    n = _note(held, 0.15)
    tone = saw(hz, n) + saw(hz * 1.003, n)
    tone = swept(tone, 600 + 2600 * np.clip(np.arange(n) / frames(0.08), 0, 1))
    return 0.25 * tone * adsr(n, 0.03, 0.3, 0.8, 0.15)


def chip(hz, held, rng):
    """A bright square blip, for coins."""
    n = _note(held, 0.05)
    return 0.3 * square(hz, n) * adsr(n, 0.001, 0.15, 0.6, 0.05)


def kick(hz, held, rng):
    n = frames(0.35)
    return 0.9 * sine(glide(160, 42, 0.35, 14), n) * decay(n, 0.12)


def snare(hz, held, rng):
    n = frames(0.25)
    body = sine(glide(260, 180, 0.25, 10), n) * decay(n, 0.04)
    rattle = bandpass(noise(n, rng), 1200, 8000) * decay(n, 0.07)
    return 0.5 * (0.8 * body + rattle)


def hat(hz, held, rng):
    n = frames(0.06)
    return 0.2 * highpass(noise(n, rng), 7000) * decay(n, 0.015)


def open_hat(hz, held, rng):
    n = frames(0.3)
    return 0.15 * highpass(noise(n, rng), 6000) * decay(n, 0.09)


def crash_cymbal(hz, held, rng):
    n = frames(1.5)
    return 0.2 * highpass(noise(n, rng), 4000) * decay(n, 0.45)


INSTRUMENTS = {f.__name__: f for f in (bass, pluck, lead, pad, keys, brass, chip, kick, snare,
                                       hat, open_hat, crash_cymbal)}
