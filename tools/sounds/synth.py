"""The building blocks every sound is made of: time axes, oscillators driven by a frequency
curve, noise, envelopes, filters (fixed and swept), a crossfade that turns a render into a
seamless loop, and the writer that turns a float signal into an OGG Vorbis file.

Signals are numpy float arrays at RATE samples a second: mono is one dimension, stereo is
(frames, 2). Every random choice comes from a generator seeded by the sound's name, so the same
tables always give the same files.
"""

import os
import subprocess
import tempfile
import zlib

import numpy as np
from scipy.io import wavfile
from scipy.signal import butter, sosfilt, sosfilt_zi

RATE = 44100


def rng_for(name):
    """A random generator of its own for each sound, so editing one leaves the others alone."""
    return np.random.default_rng(zlib.crc32(name.encode()))


def frames(seconds):
    return int(round(seconds * RATE))


def timeline(seconds):
    return np.arange(frames(seconds)) / RATE


def curve(points, seconds):
    """A piecewise-linear curve through (time, value) points, sampled over `seconds`."""
    times, values = zip(*points)
    return np.interp(timeline(seconds), times, values)


def glide(start, end, seconds, shape=4.0):
    """An exponential slide from start to end (frequencies fall like this)."""
    t = timeline(seconds) / max(seconds, 1e-9)
    return end + (start - end) * np.exp(-shape * t)


# ---- oscillators: frequency is a number or a per-sample curve in Hz ----

def phase(freq, n):
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    return np.cumsum(f) / RATE  # in cycles


def sine(freq, n):
    return np.sin(2 * np.pi * phase(freq, n))


def _blep(t, dt):
    """The step correction (polyBLEP) that rounds off a jump at phase 0 over one sample, so
    saws and squares do not alias into whistles when they sweep high."""
    rising = t < dt
    falling = t > 1 - dt
    x = np.where(rising, t / dt, (t - 1) / dt)
    return np.where(rising, 2 * x - x * x - 1, np.where(falling, x * x + 2 * x + 1, 0.0))


def _step(freq, n):
    return np.clip(np.broadcast_to(np.asarray(freq, dtype=float), (n,)) / RATE, 1e-9, 0.5)


def saw(freq, n):
    t = phase(freq, n) % 1.0
    return 2 * t - 1 - _blep(t, _step(freq, n))


def square(freq, n, duty=0.5):
    t = phase(freq, n) % 1.0
    dt = _step(freq, n)
    return np.where(t < duty, 1.0, -1.0) + _blep(t, dt) - _blep((t + 1 - duty) % 1.0, dt)


def triangle(freq, n):
    p = phase(freq, n) % 1.0
    return 4 * np.abs(p - 0.5) - 1  # no jumps, so its aliasing is faint


def noise(n, rng):
    return rng.uniform(-1, 1, n)


def crackle(n, rng, per_second, decay=0.004):
    """Sparse clicks, like burning debris or gravel: random impulses with short tails."""
    out = np.zeros(n)
    hits = rng.random(n) < per_second / RATE
    out[hits] = rng.uniform(-1, 1, hits.sum())
    tail = np.exp(-np.arange(frames(decay * 6)) / (decay * RATE))
    return np.convolve(out, tail)[:n]


# ---- envelopes ----

def decay(n, seconds):
    """Exponential decay with the given time constant."""
    return np.exp(-np.arange(n) / (seconds * RATE))


def adsr(n, attack, decay_s, sustain, release):
    """Attack, decay to the sustain level, hold, release: the last `release` seconds fall."""
    t = np.arange(n) / RATE
    length = n / RATE
    env = np.where(t < attack, t / max(attack, 1e-9),
                   sustain + (1 - sustain) * np.exp(-(t - attack) / max(decay_s, 1e-9)))
    fall_from = max(length - release, 0)
    fall = np.clip((length - t) / max(release, 1e-9), 0, 1)
    return np.where(t > fall_from, env * fall, env)


def fade(x, fade_in=0.002, fade_out=0.01):
    """Short ramps at both ends, so no sound starts or stops with a click."""
    x = x.copy()
    a, b = frames(fade_in), frames(fade_out)
    if a:
        x[:a] *= np.linspace(0, 1, a)
    if b:
        x[-b:] *= np.linspace(1, 0, b)
    return x


# ---- filters ----

def _sos(kind, cutoff, order):
    nyquist = RATE / 2
    if kind == "bandpass":
        low, high = cutoff
        return butter(order, [max(low, 10) / nyquist, min(high, nyquist * 0.95) / nyquist],
                      btype="bandpass", output="sos")
    return butter(order, min(max(cutoff, 10), nyquist * 0.95) / nyquist, btype=kind,
                  output="sos")


def lowpass(x, cutoff, order=2):
    return sosfilt(_sos("lowpass", cutoff, order), x)


def highpass(x, cutoff, order=2):
    return sosfilt(_sos("highpass", cutoff, order), x)


def bandpass(x, low, high, order=2):
    return sosfilt(_sos("bandpass", (low, high), order), x)


def swept(x, cutoff_curve, kind="lowpass", order=2, block=256):
    """A filter whose cutoff follows a curve (Hz per sample), changed every `block` samples."""
    out = np.empty_like(x)
    zi = None
    for start in range(0, len(x), block):
        stop = min(start + block, len(x))
        sos = _sos(kind, float(np.mean(cutoff_curve[start:stop])), order)
        if zi is None:
            zi = sosfilt_zi(sos) * 0
        out[start:stop], zi = sosfilt(sos, x[start:stop], zi=zi)
    return out


# ---- assembling ----

def place(into, sound, at_seconds, gain=1.0):
    """Adds sound into the buffer `into` from a time on, growing nothing: what overhangs is cut."""
    start = frames(at_seconds)
    if start >= len(into):
        return into
    end = min(start + len(sound), len(into))
    into[start:end] += gain * sound[:end - start]
    return into


def normalize(x, peak):
    top = np.max(np.abs(x))
    return x if top == 0 else x * (peak / top)


def loop_seamlessly(x, loop_seconds, overlap_seconds=0.25):
    """Cuts a render that runs `overlap_seconds` past the loop into exactly `loop_seconds`,
    crossfading that overhang into the start, so the end runs into the beginning unheard."""
    n, k = frames(loop_seconds), frames(overlap_seconds)
    assert len(x) >= n + k, "render the loop with its overlap"
    out = x[:n].copy()
    ramp = np.linspace(0, 1, k)
    if out.ndim == 2:
        ramp = ramp[:, None]
    out[:k] = out[:k] * ramp + x[n:n + k] * (1 - ramp)
    return out


def fold_tail(x, loop_seconds):
    """A piece of music rendered past its loop point with the last notes ringing on: the part
    after the loop point is added onto the start, as it would sound when the loop repeats."""
    n = frames(loop_seconds)
    out = x[:n].copy()
    tail = x[n:]
    out[:len(tail)] += tail[:n]
    return out


def write_ogg(x, path, quality):
    """Writes a mono or stereo float signal as OGG Vorbis (oggenc, fixed serial number, so the
    same signal gives the same bytes)."""
    pcm = (np.clip(x, -1, 1) * 32767).astype(np.int16)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "sound.wav")
        wavfile.write(wav, RATE, pcm)
        subprocess.run(["oggenc", "--quiet", "--serial", "1", "-q", str(quality),
                        "-o", path, wav], check=True)
