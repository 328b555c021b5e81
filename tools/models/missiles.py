"""Missiles with their fins and exhaust, the energy shots and the police bullet. Each flies
along +Z and is centred on its origin; bodies and shots are paint, so one model serves every
kind the content colours."""

from models.parts import Clip, Material, Model, Part
from models.shapes import box, cone, cylinder, slab, sphere

SOURCE = "tools/models/missiles.py"

BODY = Material("Body", (1, 1, 1), metal=0.5, rough=0.35, paint=True)
STEEL = Material("Steel", (0.7, 0.72, 0.75), metal=0.9, rough=0.3)
FLAME = Material("Exhaust", (1.0, 0.62, 0.18), glow=True)
GLOW = Material("Energy", (1, 1, 1), glow=True, paint=True)


def missile():
    """1.05 m long: nose cone, body, four fins, a nozzle with its flame."""
    root = Part("Missile")
    body = root.child(Part("Body"))
    body.add(cylinder(0.1, 0.65, 12, "z"), BODY, at=(0, 0, 0.0))
    body.add(cone(0.1, 0.25, 12, "z"), STEEL, at=(0, 0, 0.45))
    body.add(cylinder(0.105, 0.05, 12, "z"), STEEL, at=(0, 0, 0.2))
    body.add(cylinder(0.08, 0.1, 10, "z", top=0.1), STEEL, at=(0, 0, -0.37))
    for rot in (0, 90, 180, 270):
        body.add(slab([(-0.3, 0.08), (-0.12, 0.08), (-0.25, 0.24), (-0.33, 0.24)], 0.015), BODY,
                 rot=(0, 0, rot))
    flame = root.child(Part("Flame", at=(0, 0, -0.42)))
    flame.add(cone(0.07, 0.22, 10, "z"), FLAME, at=(0, 0, -0.09), rot=(0, 180, 0))
    flicker = Clip("Idle", 0.2)
    for t, s in ((0, 1.0), (0.07, 1.35), (0.14, 0.8), (0.2, 1.0)):
        flicker.key(t, "Flame", scale=(1, 1, s))
    return root, [flicker]


def shot():
    """An energy ball 0.5 m across with a bright core and a short tail."""
    root = Part("Shot")
    b = root.child(Part("Ball"))
    b.add(sphere(0.25, 12, 8), GLOW)
    b.add(sphere(0.14, 10, 6), Material("Core", (1, 1, 0.95), glow=True), at=(0, 0, 0.06))
    b.add(cone(0.18, 0.45, 10, "z"), GLOW, at=(0, 0, -0.3), rot=(0, 180, 0))
    return root


def bullet():
    root = Part("Bullet")
    b = root.child(Part("Tracer"))
    b.add(cylinder(0.04, 0.5, 8, "z"), Material("Tracer", (1.0, 0.9, 0.4), glow=True))
    b.add(box((0.02, 0.02, 0.02)), STEEL, at=(0, 0, 0.26))
    return root


def models():
    body, clips = missile()
    return [Model("Missile", body, SOURCE, clips), Model("Shot", shot(), SOURCE),
            Model("Bullet", bullet(), SOURCE)]
