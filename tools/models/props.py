"""Props and pickups: bins, crates, barriers, barrels, debris, the cage and its key, the
barricade, the enemy world's gate, teleport pads, ground markers, the enemy missile launcher,
the rooftop missile turret; the five hand weapons, coins, health packs and power orbs.
Everything stands on its origin unless it says otherwise; weapons stand on their grip."""

from models.geometry import around
from models.parts import Clip, Material, Model, Part
from models.shapes import box, cone, cylinder, slab, sphere, torus

SOURCE = "tools/models/props.py"

WOOD = Material("Wood", (0.55, 0.38, 0.2), rough=0.85)
DARK_WOOD = Material("DarkWood", (0.36, 0.23, 0.12), rough=0.85)
STEEL = Material("Steel", (0.55, 0.57, 0.6), metal=0.9, rough=0.3)
DARK = Material("Dark", (0.1, 0.1, 0.11), rough=0.6)
CONCRETE = Material("Concrete", (0.6, 0.6, 0.58), rough=0.95)
RED = Material("Red", (0.78, 0.1, 0.08), metal=0.3, rough=0.5)
WHITE = Material("White", (0.92, 0.92, 0.9), rough=0.6)
YELLOW = Material("Hazard", (0.95, 0.75, 0.1), rough=0.6)
GOLD = Material("Gold", (1.0, 0.78, 0.2), metal=1.0, rough=0.25)
GLOW_PAINT = Material("Light", (1, 1, 1), glow=True, paint=True)


def single(name, build):
    root = Part(name)
    build(root.child(Part("Body")))
    return root


def bin_(b):
    green = Material("BinPlastic", (0.16, 0.4, 0.2), rough=0.7)
    b.add(cylinder(0.3, 0.9, 14, top=0.34), green, at=(0, 0.5, 0))
    b.add(cylinder(0.37, 0.08, 14), green, at=(0, 0.98, 0))
    b.add(box((0.2, 0.05, 0.06)), DARK, at=(0, 0.98, -0.36))
    for sx in (-1, 1):
        b.add(cylinder(0.07, 0.06, 8, "x"), DARK, at=(sx * 0.25, 0.07, -0.2))


def crate(b):
    b.add(box((0.94, 0.94, 0.94)), WOOD, at=(0, 0.5, 0))
    # A batten along each of the twelve edges, and a brace across each side.
    for axis in range(3):
        across = [a for a in range(3) if a != axis]
        for sa in (-1, 1):
            for sb in (-1, 1):
                at, dims = [0.0, 0.5, 0.0], [0.12, 0.12, 0.12]
                dims[axis] = 1.0
                at[across[0]] += sa * 0.45
                at[across[1]] += sb * 0.45
                b.add(box(tuple(dims)), DARK_WOOD, at=tuple(at))
    for side in (-1, 1):
        b.add(box((0.1, 1.2, 0.04)), DARK_WOOD, at=(0, 0.5, side * 0.48), rot=(0, 0, 45))
        b.add(box((0.04, 1.2, 0.1)), DARK_WOOD, at=(side * 0.48, 0.5, 0), rot=(45, 0, 0))


def barrier(b):
    for sx in (-1, 1):
        b.add(box((0.08, 1.0, 0.36)), WHITE, at=(sx * 0.85, 0.5, 0))
        b.add(box((0.3, 0.06, 0.42)), DARK, at=(sx * 0.85, 0.03, 0))
    for y in (0.45, 0.82):
        for k in range(6):
            b.add(box((0.32, 0.2, 0.05)), RED if k % 2 == 0 else WHITE, at=(-0.8 + 0.32 * k, y, 0.0))


def barrel(b):
    b.add(cylinder(0.38, 1.16, 16), RED, at=(0, 0.58, 0))
    for y in (0.3, 0.86):
        b.add(torus(0.385, 0.025, 18, 5), DARK, at=(0, y, 0))
    b.add(cylinder(0.34, 0.02, 14), DARK, at=(0, 1.165, 0))
    b.add(box((0.3, 0.3, 0.03)), YELLOW, at=(0, 0.6, 0.37), rot=(0, 0, 45))


def debris(b):
    for at, size, rot in (((0, 0.15, 0), (0.9, 0.3, 0.7), (0, 20, 5)), ((0.4, 0.12, 0.35), (0.6, 0.25, 0.5), (8, 60, -6)),
                          ((-0.45, 0.1, -0.3), (0.5, 0.2, 0.6), (-5, -30, 10)), ((-0.2, 0.3, 0.2), (0.4, 0.2, 0.3), (20, 10, 15))):
        b.add(box(size, 0.04), CONCRETE, at=at, rot=rot)
    b.add(box((0.08, 0.08, 1.2)), Material("Rebar", (0.35, 0.2, 0.12), metal=0.6), at=(0.1, 0.3, 0), rot=(10, 35, 0))


def cage():
    root = Part("Cage")
    frame = root.child(Part("Frame"))
    frame.add(box((3.0, 0.15, 3.0)), STEEL, at=(0, 0.075, 0))
    frame.add(box((3.0, 0.12, 3.0)), STEEL, at=(0, 2.94, 0))
    for sx in (-1, 1):
        for sz in (-1, 1):
            frame.add(box((0.12, 3.0, 0.12)), STEEL, at=(sx * 1.44, 1.5, sz * 1.44))
    for k in range(1, 7):
        t = -1.5 + 3.0 * k / 7
        frame.add(cylinder(0.03, 2.8, 6), STEEL, at=(t, 1.5, -1.44))
        frame.add(cylinder(0.03, 2.8, 6), STEEL, at=(-1.44, 1.5, t))
        frame.add(cylinder(0.03, 2.8, 6), STEEL, at=(1.44, 1.5, t))
    door = root.child(Part("Door", at=(-1.44, 0, 1.44)))
    for k in range(1, 7):
        door.add(cylinder(0.03, 2.8, 6), STEEL, at=(3.0 * k / 7, 1.5, 0))
    door.add(box((2.9, 0.08, 0.08)), STEEL, at=(1.45, 2.8, 0))
    door.add(box((2.9, 0.08, 0.08)), STEEL, at=(1.45, 0.25, 0))
    door.add(box((0.16, 0.22, 0.1)), GOLD, at=(2.7, 1.4, 0.05))
    swing = Clip("Open", 1.0)
    swing.key(0, "Door", rot=(0, 0, 0)).key(0.8, "Door", rot=(0, -110, 0))
    return root, [swing]


def barricade(b):
    for k, x in enumerate((-1.0, 1.0)):
        b.add(slab([(-0.3, 0), (0.3, 0), (0.12, 0.8), (-0.12, 0.8)], 1.95), CONCRETE, at=(x, 0, 0))
        b.add(box((1.9, 0.08, 0.12)), YELLOW, at=(x, 0.55, 0.2), rot=(-13, 0, 0))
    sand = Material("Sandbag", (0.62, 0.55, 0.38), rough=1.0)
    for k in range(5):
        b.add(box((0.7, 0.22, 0.4), 0.08), sand, at=(-1.6 + 0.8 * k, 0.92, 0.0))
    for k in range(4):
        b.add(box((0.7, 0.22, 0.4), 0.08), sand, at=(-1.2 + 0.8 * k, 1.12, 0.0))


def key(b):
    b.add(torus(0.12, 0.035, 14, 6, "z"), GOLD, at=(0, 0.25, 0))
    b.add(box((0.06, 0.5, 0.05)), GOLD, at=(0, -0.1, 0))
    for y in (-0.28, -0.18):
        b.add(box((0.14, 0.05, 0.05)), GOLD, at=(0.07, y, 0))


def gate():
    """The gate into the enemy world: a stone arch round a swirling portal, 4 m wide and tall."""
    root = Part("EnemyGate")
    arch = root.child(Part("Arch"))
    stone = Material("Stone", (0.3, 0.26, 0.32), rough=0.9)
    for sx in (-1, 1):
        arch.add(box((0.6, 4.2, 0.7), 0.08), stone, at=(sx * 1.9, 2.1, 0))
        arch.add(cone(0.15, 0.5, 6), Material("Crystal", (0.8, 0.3, 1.0), glow=True), at=(sx * 1.9, 4.45, 0))
    arch.add(box((4.4, 0.6, 0.7), 0.08), stone, at=(0, 4.2, 0))
    swirl = arch.child(Part("Swirl", at=(0, 2.0, 0)))
    swirl.add(cylinder(1.6, 0.08, 24, "z"), Material("Portal", (0.55, 0.15, 0.85), glow=True))
    for k in range(3):
        swirl.add(box((0.25, 2.8, 0.1)), Material("PortalLight", (0.9, 0.6, 1.0), glow=True), rot=(0, 0, 60 * k))
    spin = Clip("Idle", 3.0)
    for k in range(4):
        spin.key(k * 1.0, "Swirl", rot=(0, 0, 120 * k))
    return root, [spin]


def teleport_pad():
    """A pad 3 m across and 0.2 m thick, centred on its origin, with a ring that turns."""
    root = Part("TeleportPad")
    pad = root.child(Part("Pad"))
    pad.add(cylinder(1.5, 0.2, 28), Material("PadMetal", (0.25, 0.27, 0.32), metal=0.8, rough=0.35))
    pad.add(cylinder(1.1, 0.22, 24), Material("PadGlow", (0.55, 0.3, 0.95), glow=True))
    ring = pad.child(Part("Ring", at=(0, 0.14, 0)))
    for k in range(6):
        ring.add(box((0.35, 0.06, 0.12)), Material("PadLight", (0.85, 0.75, 1.0), glow=True),
                 at=around(1.3, 60 * k), rot=(0, 60 * k, 0))
    spin = Clip("Idle", 2.0)
    for k in range(4):
        spin.key(k * 2.0 / 3, "Ring", rot=(0, 120 * k, 0))
    return root, [spin]


def marker():
    """A glowing ring on the ground, 4 m across, centred on its origin; tinted by the content."""
    root = Part("Marker")
    ring = root.child(Part("Ring"))
    ring.add(torus(1.85, 0.08, 32, 6), GLOW_PAINT, at=(0, 0.05, 0))
    ring.add(torus(1.2, 0.05, 28, 6), GLOW_PAINT, at=(0, 0.05, 0))
    pulse = Clip("Idle", 1.2)
    for t, s in ((0, 1.0), (0.6, 1.12), (1.2, 1.0)):
        pulse.key(t, "Ring", scale=(s, 1, s))
    return root, [pulse]


def launcher(b):
    """The enemies' missile launcher: a 1.5 m armoured box, four tubes forward; centred."""
    grey = Material("Armour", (0.32, 0.3, 0.28), metal=0.5, rough=0.6)
    b.add(box((1.5, 1.1, 1.5), 0.1), grey, at=(0, -0.2, 0))
    for sx in (-1, 1):
        for sy in (-1, 1):
            b.add(cylinder(0.17, 1.3, 12, "z"), DARK, at=(sx * 0.38, 0.45 + sy * 0.2, 0.1))
            b.add(cylinder(0.12, 0.02, 10, "z"), Material("TubeGlow", (1.0, 0.3, 0.1), glow=True),
                  at=(sx * 0.38, 0.45 + sy * 0.2, 0.76))
    b.add(box((0.5, 0.2, 0.1)), RED, at=(0, -0.2, 0.76))


def missile_turret():
    """The rooftop missile turret, 2 m across and 1.2 m tall, centred; its barrel points +Z."""
    root = Part("MissileTurret")
    base = root.child(Part("Base"))
    grey = Material("TurretArmour", (0.4, 0.42, 0.46), metal=0.6, rough=0.45)
    base.add(cylinder(1.0, 0.4, 20), grey, at=(0, -0.4, 0))
    base.add(box((1.4, 0.6, 1.5), 0.12), grey, at=(0, 0.1, 0))
    for sx in (-1, 1):
        base.add(box((0.35, 0.5, 1.0), 0.06), grey, at=(sx * 0.9, 0.3, 0.1))
        for dy in (0.15, 0.45):
            base.add(cylinder(0.09, 0.3, 8, "z"), DARK, at=(sx * 0.9, dy, 0.6))
    barrel = base.child(Part("Barrel", at=(0, 0.2, 0.7)))
    barrel.add(cylinder(0.14, 1.0, 12, "z"), DARK, at=(0, 0, 0.4))
    barrel.add(cylinder(0.18, 0.2, 12, "z"), grey, at=(0, 0, 0.95))
    recoil = Clip("Fire", 0.6)
    recoil.key(0, "Barrel", move=(0, 0, 0)).key(0.05, "Barrel", move=(0, 0, -0.3)).key(0.6, "Barrel", move=(0, 0, 0))
    return root, [recoil]


# --- pickups ----------------------------------------------------------------------------

def sword(b):
    b.add(box((0.05, 0.28, 0.05)), Material("Grip", (0.25, 0.12, 0.08), rough=0.8), at=(0, 0.1, 0))
    b.add(box((0.3, 0.05, 0.07)), GOLD, at=(0, 0.25, 0))
    b.add(slab([(-0.045, 0), (0.045, 0), (0.045, 0.85), (0, 0.98), (-0.045, 0.85)], 0.015, "z"), STEEL, at=(0, 0.27, 0))


def hammer(b):
    b.add(cylinder(0.03, 1.0, 8), WOOD, at=(0, 0.5, 0))
    b.add(box((0.38, 0.2, 0.2), 0.03), STEEL, at=(0, 1.05, 0))


def axe(b):
    b.add(cylinder(0.03, 1.05, 8), WOOD, at=(0, 0.52, 0))
    b.add(slab([(0, 0), (0.32, -0.14), (0.36, 0.2), (0, 0.12)], 0.03, "z"), STEEL, at=(0.02, 0.85, 0))
    b.add(box((0.08, 0.16, 0.06)), DARK, at=(0, 0.9, 0))


def bat(b):
    b.add(cylinder(0.03, 0.35, 8), Material("Tape", (0.1, 0.1, 0.1), rough=0.9), at=(0, 0.17, 0))
    b.add(cylinder(0.035, 0.9, 10, top=0.065), Material("BatWood", (0.82, 0.64, 0.38), rough=0.6), at=(0, 0.75, 0))


def pole(b):
    b.add(cylinder(0.028, 1.5, 8), Material("PoleMetal", (0.35, 0.36, 0.4), metal=0.8, rough=0.35), at=(0, 0.55, 0))
    for y in (0.0, 1.1):
        b.add(cylinder(0.04, 0.08, 8), GOLD, at=(0, y - 0.15, 0))


def coin(b):
    """A gold coin 0.8 m across standing on its edge, centred."""
    b.add(cylinder(0.4, 0.08, 24, "z"), GOLD)
    b.add(slab([(0, 0.22), (0.06, 0.07), (0.21, 0.07), (0.09, -0.03), (0.13, -0.19), (0, -0.09),
                (-0.13, -0.19), (-0.09, -0.03), (-0.21, 0.07), (-0.06, 0.07)], 0.1, "z"),
          Material("Stamp", (1.0, 0.9, 0.45), metal=1.0, rough=0.2))


def health_pack(b):
    """A first-aid box 0.7 m wide, centred."""
    b.add(box((0.7, 0.5, 0.5), 0.05), WHITE)
    b.add(box((0.12, 0.06, 0.12)), DARK, at=(0, 0.28, 0))
    for dims in ((0.36, 0.12, 0.52), (0.12, 0.36, 0.52), (0.72, 0.12, 0.12), (0.72, 0.36, 0.12)):
        b.add(box(dims), Material("Cross", (0.85, 0.1, 0.1), glow=True), at=(0, 0, 0))


def orb(b, core=False):
    """A glowing orb 0.9 m across with two rings, centred; tinted by the content."""
    b.add(sphere(0.3, 14, 9), GLOW_PAINT)
    b.add(torus(0.42, 0.03, 24, 5, "x"), GOLD)
    b.add(torus(0.42, 0.03, 24, 5, "z"), GOLD)
    if core:
        for dims in ((0.12, 0.4, 0.12), (0.4, 0.12, 0.12)):
            b.add(box(dims), WHITE, at=(0, 0, 0.3))


def models():
    out = []
    for name, build in (("Bin", bin_), ("Crate", crate), ("Barrier", barrier), ("Barrel", barrel),
                        ("Debris", debris), ("Barricade", barricade), ("CageKey", key),
                        ("MissileLauncher", launcher), ("Weapon_Sword", sword), ("Weapon_Hammer", hammer),
                        ("Weapon_Axe", axe), ("Weapon_Bat", bat), ("Weapon_Pole", pole), ("Coin", coin),
                        ("HealthPack", health_pack), ("PowerOrb", orb),
                        ("HealthOrb", lambda b: orb(b, core=True))):
        out.append(Model(name, single(name, build), SOURCE))
    for name, build in (("Cage", cage), ("EnemyGate", gate), ("TeleportPad", teleport_pad), ("Marker", marker),
                        ("MissileTurret", missile_turret)):
        root, clips = build()
        out.append(Model(name, root, SOURCE, clips))
    return out
