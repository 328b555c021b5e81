"""Looping engines and sirens: the bike, the UFO, the helicopter, missiles in flight, cars,
tanks and the police siren. Each loop is rendered a little longer than its length and folded
onto itself (synth.loop_seamlessly), so it repeats without a seam."""

import numpy as np

from .catalog import placed
from .synth import (RATE, bandpass, crackle, frames, highpass, loop_seamlessly, lowpass, noise,
                    normalize, saw, sine, square)

LOOP = 2.0
OVERLAP = 0.25


def render(seconds=LOOP):
    return frames(seconds + OVERLAP)


def firing(rng, n, rate_hz, unevenness, brightness):
    """An engine's exhaust: a pulse per firing, some pulses late (a V-twin's lope), through
    the muffler's low-pass and its resonance."""
    period = 1.0 / rate_hz
    times = np.arange(0, n / RATE, period)
    times = times + unevenness * period * (np.arange(len(times)) % 2)
    times += rng.normal(0, 0.02 * period, len(times))
    pulses = np.zeros(n)
    pulses[np.clip((times * RATE).astype(int), 0, n - 1)] = 1.0
    kick = np.exp(-np.arange(frames(period)) / (0.25 * period * RATE))
    exhaust = np.convolve(pulses, kick)[:n]
    exhaust = lowpass(exhaust - exhaust.mean(), brightness, order=3)
    return exhaust + 0.5 * bandpass(exhaust, brightness * 0.8, brightness * 1.6)


def engine_loop(rng, rate_hz, unevenness, brightness, rumble, whine_hz=0.0):
    n = render()
    x = firing(rng, n, rate_hz, unevenness, brightness)
    x = normalize(x, 1.0) + rumble * lowpass(noise(n, rng), 120, order=3) * 6
    if whine_hz:
        x += 0.08 * sine(whine_hz, n)
    return normalize(loop_seamlessly(x, LOOP, OVERLAP), 0.7)


def bike_engine(rng):  # a twin at a steady cruise
    return engine_loop(rng, 48, 0.35, 900, 0.2)


def car_engine(rng):  # a four-cylinder, smoother and lower
    return engine_loop(rng, 36, 0.0, 600, 0.3)


def tank_engine(rng):
    """A diesel's slow knock and the tracks' clatter."""
    n = render()
    x = engine_loop(rng, 17, 0.1, 350, 0.6)
    clank = bandpass(crackle(n, rng, 30, 0.006), 900, 4000)
    treads = loop_seamlessly(clank + 0.3 * bandpass(noise(n, rng), 200, 800), LOOP, OVERLAP)
    return normalize(x + 0.4 * normalize(treads, 1), 0.7)


def ufo_hum(rng):
    """Two tones a hair apart beating slowly, a warble, and a faint high whine."""
    n = render()
    hum = sine(110, n) + sine(110.5, n) + 0.5 * sine(220 * (1 + 0.004 * sine(3, n)), n)
    whine = 0.12 * sine(1760 + 30 * sine(0.5, n), n)
    air = 0.15 * bandpass(noise(n, rng), 400, 1200)
    return normalize(loop_seamlessly(hum + whine + air, LOOP, OVERLAP), 0.7)


def helicopter(rng):
    """Rotor blades chopping the air eleven times in the loop, and the turbine's whine."""
    n = render()
    chop = np.zeros(n)
    for at in np.arange(0, LOOP + OVERLAP, LOOP / 11):
        m = frames(0.12)
        blade = lowpass(noise(m, rng), 500) * np.exp(-np.arange(m) / (0.025 * RATE))
        start = frames(at)
        chop[start:start + m] += blade[:n - start]
    turbine = 0.1 * saw(2100, n) + 0.05 * sine(4200, n)
    x = 4 * chop + lowpass(turbine, 5000) + 0.3 * lowpass(noise(n, rng), 250)
    return normalize(loop_seamlessly(x, LOOP, OVERLAP), 0.75)


def missile_engine(rng):
    """A rocket motor in flight: a roar with a flutter and a bright hiss on top."""
    n = render()
    roar = lowpass(noise(n, rng), 900, order=3) * (0.8 + 0.2 * sine(13, n))
    hiss = highpass(noise(n, rng), 5000)
    return normalize(loop_seamlessly(3 * roar + 0.4 * hiss, LOOP, OVERLAP), 0.7)


def siren(rng):
    """A police wail: one rise and fall a loop, with the horn's odd harmonics."""
    n = render()
    t = np.arange(n) / RATE
    pitch = 950 + 350 * np.sin(2 * np.pi * t / LOOP - np.pi / 2)
    tone = lowpass(square(pitch, n, 0.5), 3500) * 0.5 + sine(pitch, n)
    return normalize(loop_seamlessly(tone, LOOP, OVERLAP), 0.6)


SOUNDS = [
    placed("bike_engine", bike_engine, near=10, far=80),
    placed("ufo_hum", ufo_hum, near=10, far=80),
    placed("helicopter", helicopter, near=20, far=250),
    placed("missile_engine", missile_engine, near=6, far=100),
    placed("car_engine", car_engine, near=6, far=70),
    placed("tank_engine", tank_engine, near=10, far=120),
    placed("siren", siren, near=15, far=200),
]
