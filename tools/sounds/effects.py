"""One-shot effects: explosions in three sizes, shots, impacts, the transformation, the powers,
pickups and the portal. Each function takes its random generator and returns a mono signal."""

import numpy as np

from .catalog import everywhere, placed
from .synth import (adsr, bandpass, crackle, curve, decay, fade, frames, glide, highpass,
                    lowpass, noise, normalize, place, saw, sine, square, swept, triangle)


# ---- explosions: a thump, a noise blast whose brightness falls, rumble and debris ----

def explosion_of(rng, seconds, thump_hz, brightness, rumble, debris, blasts=()):
    n = frames(seconds)
    thump = sine(glide(thump_hz * 2.2, thump_hz, seconds, 9), n) * decay(n, 0.18 * seconds)
    blast = swept(noise(n, rng), glide(brightness, 120, seconds, 5)) * decay(n, 0.16 * seconds)
    low = lowpass(noise(n, rng), 180, order=4) * decay(n, 0.35 * seconds) * rumble
    bits = highpass(crackle(n, rng, 90 * debris), 1500) * curve(
        [(0, 0), (0.08, 1), (0.6 * seconds, 0), (seconds, 0)], seconds) * debris
    x = 1.2 * thump + blast + 3.0 * low + 0.6 * bits
    for at, gain in blasts:  # later blasts: the fuel tank, a second charge
        later = swept(noise(n, rng), glide(brightness * 0.6, 100, seconds, 6)) * decay(n, 0.1)
        place(x, later, at, gain)
    return fade(normalize(x, 0.85), 0.0005, 0.2)


def explosion(rng):  # small: a missile or a shot bursting
    return explosion_of(rng, 1.2, 55, 5000, rumble=0.6, debris=0.4)


def car_explosion(rng):  # medium: a car going up, its tank a beat later
    return explosion_of(rng, 2.0, 45, 4200, rumble=1.0, debris=1.0, blasts=[(0.18, 0.6)])


def big_explosion(rng):  # big: a tank, a building charge, a blast point
    return explosion_of(rng, 3.2, 32, 3600, rumble=1.6, debris=1.4,
                        blasts=[(0.12, 0.8), (0.45, 0.5)])


def crash(rng):
    """A prop breaking loose: a dull hit, crunching and a couple of metal rings."""
    seconds = 1.0
    n = frames(seconds)
    hit = sine(glide(160, 60, seconds, 20), n) * decay(n, 0.06)
    crunch = bandpass(crackle(n, rng, 900, 0.002), 600, 4000) * decay(n, 0.18)
    rings = sum(sine(f, n) * decay(n, 0.25 + 0.1 * i) * 0.25
                for i, f in enumerate(rng.uniform(700, 2400, 3)))
    return fade(normalize(1.5 * hit + crunch + rings, 0.85))


# ---- shots ----

def gunshot(rng):
    """A rifle: a hard crack, the muzzle's boom and a short echo off the street."""
    seconds = 0.45
    n = frames(seconds)
    crack = highpass(noise(n, rng), 2500) * decay(n, 0.008)
    boom = lowpass(noise(n, rng), 900, order=3) * decay(n, 0.05)
    body = sine(glide(220, 80, seconds, 30), n) * decay(n, 0.03)
    x = crack + 1.6 * boom + body
    place(x, 0.3 * lowpass(x, 1500), 0.09)
    return fade(normalize(x, 0.85), 0.0003)


def robot_shot(rng):
    """The robot's energy shot: a falling zap over a puff of air."""
    seconds = 0.35
    n = frames(seconds)
    zap = (square(glide(1900, 220, seconds, 7), n) * 0.5 + saw(glide(1300, 160, seconds, 6), n))
    zap = lowpass(zap, 5000) * decay(n, 0.09)
    puff = bandpass(noise(n, rng), 300, 2500) * decay(n, 0.04)
    return fade(normalize(zap + 0.8 * puff, 0.8), 0.0005)


def launch(rng):
    """A missile leaving its launcher: the ignition thump and a rising, then fading roar."""
    seconds = 1.4
    n = frames(seconds)
    thump = sine(glide(140, 45, seconds, 12), n) * decay(n, 0.08)
    roar = swept(noise(n, rng), curve([(0, 400), (0.25, 3500), (seconds, 1200)], seconds))
    roar *= curve([(0, 0), (0.06, 1), (0.5, 0.7), (seconds, 0)], seconds)
    return fade(normalize(1.3 * thump + roar, 0.85), 0.0005, 0.1)


# ---- impacts ----

def impact(rng, seconds, low_hz, slap, ring_hz=None):
    n = frames(seconds)
    body = sine(glide(low_hz * 2.5, low_hz, seconds, 25), n) * decay(n, 0.05)
    smack = bandpass(noise(n, rng), 800, 3500) * decay(n, 0.012) * slap
    x = 1.4 * body + smack
    if ring_hz:
        x += sum(0.35 * sine(f, n) * decay(n, 0.12) for f in (ring_hz, ring_hz * 2.76))
    return fade(normalize(x, 0.85), 0.0003)


def enemy_hit(rng):  # a shot or a fist landing on a soldier
    return impact(rng, 0.3, 55, 1.2)


def punch(rng):  # a robot's fist: a swish, then the blow
    seconds = 0.45
    n = frames(seconds)
    swish = bandpass(noise(n, rng), 500, 2500) * curve(
        [(0, 0), (0.1, 0.5), (0.14, 0)], seconds)
    return fade(normalize(swish + np.roll(impact(rng, seconds, 60, 1.4), frames(0.13)), 0.85))


def bike_hit(rng):  # something hitting the bike's frame
    return impact(rng, 0.55, 80, 0.8, ring_hz=620)


def robot_active(rng):
    """The showroom robot's fighting move: two swishes, a blow and its servos settling."""
    seconds = 1.4
    n = frames(seconds)
    x = np.zeros(n)
    for at in (0.0, 0.35):
        swish = bandpass(noise(frames(0.3), rng), 400, 3000)
        swish *= curve([(0, 0), (0.2, 1), (0.3, 0)], 0.3)
        place(x, 0.6 * swish, at)
    place(x, impact(rng, 0.5, 50, 1.5), 0.55)
    whine = bandpass(saw(curve([(0, 300), (0.5, 520), (0.8, 380)], 0.8), frames(0.8)), 300, 3000)
    place(x, 0.25 * whine * adsr(len(whine), 0.05, 0.3, 0.6, 0.3), 0.6)
    return fade(normalize(x, 0.85))


def transform(rng):
    """Robot to vehicle and back: servo whines, a ratchet of locking parts, a last clunk.
    Two seconds, as long as the change takes."""
    seconds = 2.1
    n = frames(seconds)
    servo = saw(curve([(0, 180), (0.6, 640), (0.9, 420), (1.5, 900), (1.8, 300)], seconds), n)
    servo = bandpass(servo, 250, 2200) * curve([(0, 0), (0.1, 0.3), (1.7, 0.3), (1.9, 0)],
                                               seconds)
    ratchet = np.zeros(n)
    for k, at in enumerate(np.arange(0.15, 1.75, 0.055)):
        tick = bandpass(noise(frames(0.012), rng), 1500, 6000) * decay(frames(0.012), 0.003)
        place(ratchet, tick, at, 0.6 if k % 3 else 1.0)
    clunk = impact(rng, 0.3, 70, 1.0, ring_hz=430)
    x = servo + ratchet
    place(x, 1.4 * clunk, 1.78)
    return fade(normalize(x, 0.85))


# ---- powers, pickups, the portal ----

def whoosh(rng, seconds, low, high):
    n = frames(seconds)
    sweep = curve([(0, low), (seconds * 0.4, high), (seconds, low)], seconds)
    return swept(noise(n, rng), sweep, "lowpass") * adsr(n, seconds * 0.3, 0.2, 0.6,
                                                         seconds * 0.5)


def fire_roar(rng, seconds):
    n = frames(seconds)
    body = lowpass(noise(n, rng), 700, order=3) * (0.7 + 0.3 * sine(7, n))
    pops = bandpass(crackle(n, rng, 60, 0.003), 800, 5000)
    return (1.5 * body + 0.7 * pops) * adsr(n, 0.08, 0.4, 0.7, seconds * 0.4)


def flame_power(rng):  # the fire-flame button: the burner catching
    x = whoosh(rng, 1.0, 300, 5000) + 0.8 * fire_roar(rng, 1.0)
    return fade(normalize(x, 0.85))


def flame(rng):  # the flame itself, roaring where it burns
    return fade(normalize(fire_roar(rng, 1.6), 0.85))


def fireball_power(rng):  # the fire-ball button: a charge building up
    seconds = 0.9
    n = frames(seconds)
    charge = saw(curve([(0, 110), (seconds, 520)], seconds), n)
    charge = swept(charge, curve([(0, 400), (seconds, 4000)], seconds))
    x = charge * curve([(0, 0), (0.7, 0.8), (seconds, 0)], seconds) + 0.5 * fire_roar(rng, seconds)
    return fade(normalize(x, 0.85))


def fireball_launch(rng):  # the fire ball thrown
    seconds = 1.0
    x = whoosh(rng, seconds, 200, 2500) + fire_roar(rng, seconds)
    return fade(normalize(x + 0.6 * impact(rng, seconds, 45, 0.3), 0.85))


def chimes(rng, seconds, notes, spacing, brightness):
    """Bell-like strikes (two inharmonic partials each) one after another."""
    n = frames(seconds)
    x = np.zeros(n)
    for i, hz in enumerate(notes):
        m = frames(seconds - i * spacing)
        bell = sine(hz, m) + 0.4 * sine(hz * 2.76, m) * decay(m, 0.15) + \
            0.2 * sine(hz * brightness, m) * decay(m, 0.05)
        place(x, bell * decay(m, 0.35), i * spacing)
    return x


def spell_power(rng):  # the magic-spell button
    x = chimes(rng, 1.3, [659, 880, 1175, 1568], 0.08, 5.4)
    shimmer = highpass(noise(len(x), rng), 6000) * adsr(len(x), 0.2, 0.3, 0.3, 0.7)
    return fade(normalize(x + 0.15 * shimmer, 0.8))


def spell(rng):  # the spell's cloud, sparkling where it hangs
    seconds = 1.6
    n = frames(seconds)
    twinkle = chimes(rng, seconds, rng.uniform(1200, 2600, 7), 0.17, 3.1)
    hum = sine(220 * (1 + 0.01 * sine(5, n)), n) * adsr(n, 0.3, 0.5, 0.6, 0.6)
    return fade(normalize(0.6 * twinkle + 0.5 * hum, 0.8))


def snow_power(rng):  # the snow button: an icy burst
    seconds = 1.0
    x = whoosh(rng, seconds, 2000, 9000)
    x += 0.5 * chimes(rng, seconds, [2093, 2637, 3136], 0.06, 4.2)
    return fade(normalize(x, 0.8))


def snow_spray(rng):  # the spray itself: a hiss of ice
    seconds = 1.4
    n = frames(seconds)
    hiss = bandpass(noise(n, rng), 3000, 11000) * adsr(n, 0.1, 0.4, 0.7, 0.6)
    grains = highpass(crackle(n, rng, 250, 0.001), 4000)
    return fade(normalize(hiss + 0.4 * grains, 0.8))


def heal(rng):  # a health pack taken: a warm rising arpeggio
    seconds = 0.9
    n = frames(seconds)
    x = np.zeros(n)
    for i, hz in enumerate([523, 659, 784, 1047]):
        m = frames(0.35)
        place(x, triangle(hz, m) * adsr(m, 0.005, 0.1, 0.4, 0.2), i * 0.09)
    return fade(normalize(x + 0.3 * chimes(rng, seconds, [2093], 0, 3), 0.8))


def power_pickup(rng):  # a power picked up: a sweep up and a sparkle
    seconds = 0.8
    n = frames(seconds)
    sweep = square(curve([(0, 300), (0.35, 1400)], seconds), n, 0.3)
    sweep = lowpass(sweep, 4000) * curve([(0, 0), (0.05, 0.6), (0.35, 0.6), (0.45, 0)], seconds)
    return fade(normalize(sweep + chimes(rng, seconds, [1568, 2093], 0.05, 3.5), 0.8))


def portal(rng):
    """The gate into the enemy world: a warping, rising tone with a shimmer around it."""
    seconds = 2.2
    n = frames(seconds)
    carrier = curve([(0, 90), (1.6, 360), (seconds, 300)], seconds)
    fm = sine(carrier * (1 + 0.6 * sine(carrier * 1.5, n)), n)
    choir = sum(sine(carrier * r * 2, n) * 0.3 for r in (1.0, 1.007, 0.993))
    shimmer = bandpass(noise(n, rng), 2000, 8000) * (0.5 + 0.5 * sine(6, n))
    env = curve([(0, 0), (0.4, 0.8), (1.7, 1), (seconds, 0)], seconds)
    return fade(normalize((fm + choir + 0.3 * shimmer) * env, 0.8))


SOUNDS = [
    placed("explosion", explosion, near=8, far=120),
    everywhere("car_explosion", car_explosion),
    placed("big_explosion", big_explosion, near=12, far=200),
    placed("crash", crash, near=8, far=90),
    placed("gunshot", gunshot, near=8, far=140),
    everywhere("robot_shot", robot_shot),
    placed("launch", launch, near=10, far=150),
    everywhere("enemy_hit", enemy_hit),
    placed("punch", punch, near=8, far=60),
    placed("bike_hit", bike_hit, near=10, far=60),
    placed("robot_active", robot_active, near=12, far=60),
    everywhere("transform", transform),
    everywhere("flame_power", flame_power),
    placed("flame", flame, near=10, far=80),
    everywhere("fireball_power", fireball_power),
    everywhere("fireball_launch", fireball_launch),
    everywhere("spell_power", spell_power),
    placed("spell", spell, near=10, far=80),
    everywhere("snow_power", snow_power),
    placed("snow_spray", snow_spray, near=10, far=80),
    placed("heal", heal, near=10, far=60),
    placed("power_pickup", power_pickup, near=10, far=60),
    everywhere("portal", portal),
]
