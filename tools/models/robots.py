"""The four robots, each with its bike and its UFO: one table row per robot (build, head,
shoulders, back, colours), one body plan (humanoid.py) and one set of clips for all four.

A robot's model also carries the parts it grows when it changes form (FoldWheelFront,
FoldWheelRear, FoldDisc: hidden, scaled to nothing, at rest); its change clips fold the body
into the vehicle's shape, so that the vehicle's own model takes over where the fold ends."""

from models import humanoid
from models.geometry import around
from models.parts import Clip, Material, Model, Part
from models.shapes import box, cone, cylinder, dome, slab, sphere, torus

SOURCE = "tools/models/robots.py"

# Model names are the robots' labels in the showroom (tools/content/tables.py).
ROBOTS = [
    {"name": "Titan", "build": "heavy", "head": "visor", "shoulders": "pads", "back": "thrusters",
     "primary": (0.13, 0.33, 0.82), "secondary": (0.78, 0.8, 0.84), "trim": (0.95, 0.72, 0.12),
     "dark": (0.12, 0.13, 0.16), "glow": (0.3, 0.85, 1.0)},
    {"name": "Blaze", "build": "slim", "head": "horns", "shoulders": "fins", "back": "vents",
     "primary": (0.86, 0.2, 0.07), "secondary": (0.26, 0.22, 0.22), "trim": (1.0, 0.62, 0.1),
     "dark": (0.14, 0.1, 0.1), "glow": (1.0, 0.8, 0.25)},
    {"name": "Frost", "build": "round", "head": "dome", "shoulders": "crystals", "back": "wings",
     "primary": (0.6, 0.84, 0.95), "secondary": (0.94, 0.96, 1.0), "trim": (0.22, 0.42, 0.8),
     "dark": (0.28, 0.34, 0.44), "glow": (0.6, 0.97, 1.0)},
    {"name": "Onyx", "build": "massive", "head": "helm", "shoulders": "spikes", "back": "plates",
     "primary": (0.1, 0.1, 0.12), "secondary": (0.3, 0.27, 0.35), "trim": (0.85, 0.66, 0.2),
     "dark": (0.05, 0.05, 0.06), "glow": (0.78, 0.3, 1.0)},
]

# Proportions (metres) and how broad (w) and thick-limbed (t) each build is.
BUILDS = {
    "heavy": {"w": 1.0, "t": 1.0, "waist": 0.12, "chest": 0.62, "neck": 0.08, "shoulder": 0.48,
              "stance": 0.16, "upper_arm": 0.42, "forearm": 0.4, "thigh": 0.45, "shin": 0.45},
    "slim": {"w": 0.84, "t": 0.8, "waist": 0.14, "chest": 0.6, "neck": 0.1, "shoulder": 0.42,
             "stance": 0.14, "upper_arm": 0.44, "forearm": 0.42, "thigh": 0.47, "shin": 0.48},
    "round": {"w": 0.96, "t": 0.95, "waist": 0.12, "chest": 0.6, "neck": 0.08, "shoulder": 0.46,
              "stance": 0.16, "upper_arm": 0.42, "forearm": 0.4, "thigh": 0.45, "shin": 0.45},
    "massive": {"w": 1.2, "t": 1.18, "waist": 0.1, "chest": 0.64, "neck": 0.06, "shoulder": 0.56,
                "stance": 0.19, "upper_arm": 0.42, "forearm": 0.4, "thigh": 0.44, "shin": 0.44},
}
ANKLE = 0.1  # the ankle joint's height above the soles
HIDDEN = 0.001  # the scale of a part that is not there yet


def proportions(robot):
    p = dict(BUILDS[robot["build"]])
    p["hip"] = p["thigh"] + p["shin"] + ANKLE
    return p


def materials(robot):
    return {
        "primary": Material("Armour", robot["primary"], metal=0.4, rough=0.4),
        "secondary": Material("Plating", robot["secondary"], metal=0.6, rough=0.35),
        "trim": Material("Trim", robot["trim"], metal=0.8, rough=0.3),
        "dark": Material("Joints", robot["dark"], metal=0.5, rough=0.6),
        "glow": Material("Lights", robot["glow"], glow=True),
        "rubber": Material("Tyre", (0.06, 0.06, 0.07), rough=0.9),
    }


# --- the robot on foot -------------------------------------------------------------------

def _head(part, style, m):
    if style == "visor":
        part.add(box((0.34, 0.3, 0.34), 0.06), m["primary"], at=(0, 0.15, 0))
        part.add(box((0.26, 0.13, 0.05), 0.02), m["secondary"], at=(0, 0.08, 0.16))
        part.add(box((0.28, 0.06, 0.04)), m["glow"], at=(0, 0.19, 0.16))
        part.add(slab([(-0.16, 0), (0.14, 0), (0.05, 0.12), (-0.12, 0.1)], 0.05), m["trim"], at=(0, 0.29, 0))
        for sx in (-1, 1):
            part.add(cylinder(0.05, 0.06, 10, "x"), m["trim"], at=(sx * 0.19, 0.16, 0))
    elif style == "horns":
        part.add(box((0.26, 0.28, 0.3), 0.05), m["primary"], at=(0, 0.14, 0))
        part.add(box((0.2, 0.09, 0.08), 0.02), m["secondary"], at=(0, 0.04, 0.13))
        for sx in (-1, 1):
            part.add(box((0.07, 0.03, 0.02)), m["glow"], at=(sx * 0.06, 0.17, 0.15))
            part.add(cone(0.045, 0.32, 8), m["trim"], at=(sx * 0.1, 0.33, -0.06), rot=(-40, 0, sx * 22))
    elif style == "dome":
        part.add(sphere(0.19, 14, 9, (1, 0.92, 1)), m["secondary"], at=(0, 0.17, 0))
        part.add(sphere(0.15, 12, 7, (1, 0.55, 0.55)), m["glow"], at=(0, 0.17, 0.1))
        part.add(cone(0.05, 0.22, 6), m["primary"], at=(0, 0.4, -0.02))
        for sx in (-1, 1):
            part.add(cone(0.035, 0.16, 6), m["primary"], at=(sx * 0.13, 0.33, -0.02), rot=(0, 0, -sx * 35))
    else:  # helm
        part.add(box((0.38, 0.32, 0.38), 0.05), m["primary"], at=(0, 0.16, 0))
        part.add(box((0.3, 0.04, 0.03)), m["glow"], at=(0, 0.19, 0.19))
        part.add(box((0.3, 0.1, 0.1), 0.02), m["secondary"], at=(0, 0.05, 0.15))
        for sx in (-1, 1):
            part.add(cone(0.065, 0.36, 8), m["trim"], at=(sx * 0.24, 0.33, 0.02), rot=(-15, 0, sx * 50))


def _shoulder(part, style, m, sx, t):
    if style == "pads":
        part.add(box((0.32 * t, 0.17, 0.34 * t), 0.06), m["primary"], at=(sx * 0.06, 0.07, 0), rot=(0, 0, -sx * 14))
        part.add(box((0.06, 0.05, 0.3 * t)), m["trim"], at=(sx * 0.2, 0.04, 0), rot=(0, 0, -sx * 14))
    elif style == "fins":
        part.add(box((0.24 * t, 0.13, 0.26 * t), 0.04), m["primary"], at=(sx * 0.05, 0.06, 0))
        for dz in (-0.06, 0.06):
            part.add(slab([(-0.12, 0), (0.08, 0), (-0.18, 0.26)], 0.03), m["trim"],
                     at=(sx * 0.08, 0.1, dz - 0.02), rot=(0, 0, -sx * 25))
    elif style == "crystals":
        part.add(sphere(0.15 * t, 12, 8, (1, 0.7, 1)), m["primary"], at=(sx * 0.04, 0.06, 0))
        for ang, dz, length in ((20, 0.0, 0.3), (45, 0.07, 0.22), (35, -0.08, 0.24)):
            part.add(cone(0.045, length, 6), m["glow"], at=(sx * 0.1, 0.14, dz), rot=(0, 0, -sx * ang))
    else:  # spikes
        part.add(box((0.4 * t, 0.2, 0.42 * t), 0.05), m["primary"], at=(sx * 0.08, 0.08, 0), rot=(0, 0, -sx * 10))
        part.add(box((0.42 * t, 0.06, 0.44 * t), 0.02), m["trim"], at=(sx * 0.08, -0.03, 0), rot=(0, 0, -sx * 10))
        for dz in (-0.1, 0.1):
            part.add(cone(0.06, 0.3, 8), m["secondary"], at=(sx * 0.14, 0.24, dz), rot=(0, 0, -sx * 30))


def _back(torso, style, m, w):
    if style == "thrusters":
        for sx in (-1, 1):
            torso.add(cylinder(0.08, 0.34, 12), m["secondary"], at=(sx * 0.13, 0.42, -0.27))
            torso.add(cylinder(0.06, 0.04, 10), m["glow"], at=(sx * 0.13, 0.24, -0.27))
    elif style == "vents":
        for sx in (-1, 0, 1):
            torso.add(slab([(0, 0), (0.24, 0), (-0.12, 0.36)], 0.04), m["trim"],
                      at=(sx * 0.14, 0.3, -0.26), rot=(0, 0, 0))
            torso.add(box((0.05, 0.2, 0.03)), m["glow"], at=(sx * 0.14, 0.45, -0.22))
    elif style == "wings":
        for sx in (-1, 1):
            torso.add(slab([(0, 0), (0.1, 0.1), (0.05, 0.6), (-0.06, 0.5)], 0.03, "z"), m["glow"],
                      at=(sx * 0.16, 0.3, -0.26), rot=(0, 0, -sx * 35))
    else:  # plates
        for k in range(3):
            torso.add(box((0.6 * w - 0.1 * k, 0.12, 0.06), 0.02), m["secondary"],
                      at=(0, 0.62 - 0.14 * k, -0.25 - 0.02 * k), rot=(-12, 0, 0))


def _body(robot):
    p = proportions(robot)
    m = materials(robot)
    w, t = p["w"], p["t"]
    root = humanoid.skeleton(robot["name"], p)
    hips = root.find("Hips")
    hips.add(box((0.42 * w, 0.22, 0.3 * t), 0.04), m["dark"], at=(0, -0.02, 0))
    hips.add(box((0.46 * w, 0.08, 0.33 * t), 0.02), m["secondary"], at=(0, 0.08, 0))
    hips.add(box((0.1, 0.06, 0.03)), m["glow"], at=(0, 0.08, 0.17 * t))
    torso = root.find("Torso")
    torso.add(box((0.36 * w, 0.24, 0.26), 0.03), m["dark"], at=(0, 0.1, 0))
    torso.add(box((0.68 * w, 0.46, 0.42), 0.07), m["primary"], at=(0, p["chest"] - 0.22, 0))
    torso.add(box((0.5 * w, 0.24, 0.06), 0.02), m["secondary"], at=(0, p["chest"] - 0.2, 0.21))
    torso.add(cylinder(0.07, 0.03, 14, "z"), m["glow"], at=(0, p["chest"] - 0.2, 0.245))
    torso.add(box((0.3, 0.07, 0.3), 0.02), m["dark"], at=(0, p["chest"], 0))
    _back(torso, robot["back"], m, w)
    head = root.find("Head")
    head.add(cylinder(0.07, p["neck"] + 0.04, 10), m["dark"], at=(0, -p["neck"] / 2, 0))
    _head(head, robot["head"], m)
    for side, sx in (("L", -1), ("R", 1)):
        arm = root.find("Arm" + side)
        arm.add(sphere(0.12 * t, 10, 6), m["dark"])
        arm.add(box((0.16 * t, p["upper_arm"] * 0.8, 0.17 * t), 0.03), m["secondary"], at=(0, -p["upper_arm"] / 2, 0))
        _shoulder(arm, robot["shoulders"], m, sx, t)
        fore = root.find("Forearm" + side)
        fore.add(sphere(0.09 * t, 10, 6), m["dark"])
        fore.add(box((0.21 * t, p["forearm"] * 0.82, 0.21 * t), 0.04), m["primary"], at=(0, -p["forearm"] / 2, 0))
        fore.add(box((0.22 * t, 0.05, 0.22 * t)), m["trim"], at=(0, -p["forearm"] * 0.78, 0))
        hand = root.find("Hand" + side)
        hand.add(box((0.16 * t, 0.16, 0.17 * t), 0.03), m["dark"], at=(0, -0.09, 0.01))
        hand.add(box((0.05, 0.08, 0.06), 0.01), m["dark"], at=(-sx * 0.07 * t, -0.06, 0.07))
        leg = root.find("Leg" + side)
        leg.add(sphere(0.11 * t, 10, 6), m["dark"])
        leg.add(box((0.2 * t, p["thigh"] * 0.82, 0.22 * t), 0.03), m["secondary"], at=(0, -p["thigh"] / 2, 0))
        shin = root.find("Shin" + side)
        shin.add(box((0.2 * t, 0.14, 0.1), 0.03), m["trim"], at=(0, 0, 0.12 * t))
        shin.add(box((0.25 * t, p["shin"] * 0.84, 0.27 * t), 0.05), m["primary"], at=(0, -p["shin"] / 2, 0))
        foot = root.find("Foot" + side)
        foot.add(box((0.25 * t, 0.12, 0.4), 0.04), m["dark"], at=(0, -0.04, 0.06))
        foot.add(box((0.26 * t, 0.06, 0.08)), m["trim"], at=(0, -0.06, 0.25))
    # What the robot grows while it folds into its vehicles.
    for name, z in (("FoldWheelFront", 0.78), ("FoldWheelRear", -0.78)):
        wheel = root.child(Part(name, at=(0, 0.34, z), scale=(HIDDEN,) * 3))
        wheel.add(cylinder(0.34, 0.18, 16, "x"), m["rubber"])
        wheel.add(cylinder(0.22, 0.19, 12, "x"), m["trim"])
    disc = root.child(Part("FoldDisc", at=(0, 1.0, 0), scale=(HIDDEN,) * 3))
    disc.add(cylinder(0.9, 0.22, 24, top=1.5), m["primary"], at=(0, -0.1, 0))
    disc.add(cylinder(1.5, 0.16, 24, top=0.8), m["secondary"], at=(0, 0.09, 0))
    return root, p


# --- the clips every robot shares ----------------------------------------------------------

def _crouch(p):
    return {"Hips": {"move": (0, -0.3, 0)}, "LegL": {"rot": (-55, 0, 0)}, "LegR": {"rot": (-55, 0, 0)},
            "ShinL": {"rot": (100, 0, 0)}, "ShinR": {"rot": (100, 0, 0)},
            "FootL": {"rot": (-40, 0, 0)}, "FootR": {"rot": (-40, 0, 0)},
            "Torso": {"rot": (25, 0, 0)}, "ArmL": {"rot": (-35, 0, -20)}, "ArmR": {"rot": (-35, 0, 20)},
            "ForearmL": {"rot": (-70, 0, 0)}, "ForearmR": {"rot": (-70, 0, 0)}}


def _grown(parts, scale):
    return {name: {"scale": scale} for name in parts}


FOLD_PARTS = ("FoldWheelFront", "FoldWheelRear", "FoldDisc")


def fold_to_bike(p, length):
    """Down on all fours, then flat along the road: the legs stretch back over the rear wheel,
    the arms reach down to the front wheel, the head looks ahead like a headlight."""
    bike = {"Hips": {"rot": (90, 0, 0), "move": (0, 0.72 - p["hip"], -0.2)},
            "Torso": {"rot": (0, 0, 0)}, "Head": {"rot": (-85, 0, 0)},
            "ArmL": {"rot": (-62, 0, 8)}, "ArmR": {"rot": (-62, 0, -8)},
            "ForearmL": {"rot": (-30, 0, 0)}, "ForearmR": {"rot": (-30, 0, 0)},
            "LegL": {"rot": (0, 0, 4)}, "LegR": {"rot": (0, 0, -4)},
            "ShinL": {"rot": (0, 0, 0)}, "ShinR": {"rot": (0, 0, 0)},
            "FootL": {"rot": (60, 0, 0)}, "FootR": {"rot": (60, 0, 0)}}
    return humanoid.keyed("RobotToBike", length, [
        (0, _grown(FOLD_PARTS, HIDDEN)),
        (0.2, _crouch(p)),
        (0.5, {"Hips": {"rot": (60, 0, 0), "move": (0, 0.6 - p["hip"], -0.1)},
               "Head": {"rot": (-50, 0, 0)}, "Torso": {"rot": (10, 0, 0)},
               "LegL": {"rot": (-20, 0, 0)}, "LegR": {"rot": (-20, 0, 0)},
               "ShinL": {"rot": (40, 0, 0)}, "ShinR": {"rot": (40, 0, 0)},
               "ArmL": {"rot": (-70, 0, -10)}, "ArmR": {"rot": (-70, 0, 10)},
               "FoldWheelFront": {"scale": 0.3}, "FoldWheelRear": {"scale": 0.3}}),
        (0.85, dict(bike, FoldWheelFront={"scale": 1.0}, FoldWheelRear={"scale": 1.0})),
        (1, {}),
    ])


def fold_to_ufo(p, length):
    """A crouch, then up into the air curled in a ball on a saucer that grows under it."""
    ball = {"Hips": {"rot": (0, 180, 0), "move": (0, 0.3, 0)}, "Torso": {"rot": (70, 0, 0)},
            "Head": {"rot": (-40, 0, 0)},
            "ArmL": {"rot": (-40, 0, -95)}, "ArmR": {"rot": (-40, 0, 95)},
            "ForearmL": {"rot": (-90, 0, 0)}, "ForearmR": {"rot": (-90, 0, 0)},
            "LegL": {"rot": (-115, 0, -15)}, "LegR": {"rot": (-115, 0, 15)},
            "ShinL": {"rot": (150, 0, 0)}, "ShinR": {"rot": (150, 0, 0)}}
    return humanoid.keyed("Robot_To_UFO", length, [
        (0, _grown(FOLD_PARTS, HIDDEN)),
        (0.2, _crouch(p)),
        (0.5, {"Hips": {"rot": (0, 90, 0), "move": (0, 0.25, 0)}, "Torso": {"rot": (20, 0, 0)},
               "ArmL": {"rot": (0, 0, -85)}, "ArmR": {"rot": (0, 0, 85)},
               "ForearmL": {"rot": (0, 0, 0)}, "ForearmR": {"rot": (0, 0, 0)},
               "LegL": {"rot": (-80, 0, -20)}, "LegR": {"rot": (-80, 0, 20)},
               "ShinL": {"rot": (110, 0, 0)}, "ShinR": {"rot": (110, 0, 0)},
               "FootL": {"rot": (0, 0, 0)}, "FootR": {"rot": (0, 0, 0)},
               "FoldDisc": {"scale": 0.45}}),
        (0.85, dict(ball, FoldDisc={"scale": 1.0})),
        (1, {}),
    ])


def reversed_clip(clip, name, length):
    """The clip played backwards, squeezed or stretched to length."""
    out = Clip(name, length)
    k = length / clip.length
    for (part, path), keys in clip.channels.items():
        for t, v in keys.items():
            out.channels.setdefault((part, path), {})[round((clip.length - t) * k, 4)] = v
    return out


def punch(name, length, side, high=False):
    """A straight punch (or an uppercut) with one arm, the other on guard."""
    s = side
    o = "R" if side == "L" else "L"
    turn = 25 if side == "R" else -25
    wind = {"Torso": {"rot": (5, -turn * 0.8, 0)}, "Arm" + s: {"rot": (-20, 0, 0)},
            "Forearm" + s: {"rot": (-120, 0, 0)}, "Arm" + o: {"rot": (-45, 0, 0)},
            "Forearm" + o: {"rot": (-100, 0, 0)}}
    hit = {"Torso": {"rot": (8, turn, 0)}, "Arm" + s: {"rot": (-160 if high else -92, 0, 0)},
           "Forearm" + s: {"rot": (-40 if high else -5, 0, 0)}}
    return humanoid.keyed(name, length, [(0, {}), (0.3, wind), (0.55, hit), (0.75, hit), (1, None)])


def robot_clips(p):
    bike = fold_to_bike(p, 2.0)
    ufo = fold_to_ufo(p, 2.0)
    crouch = _crouch(p)
    clips = [
        humanoid.idle("Idle", 2.0, p, arms=(-8, 8)),
        humanoid.stride("Run", 0.8, p, swing=42, knee=80, arm=40, elbow=75, bob=0.07, lean=12),
        humanoid.keyed("Jump", 0.8, [
            (0, {}), (0.15, crouch),
            (0.4, {"Hips": {"move": (0, 0.55, 0)}, "LegL": {"rot": (-30, 0, 0)}, "LegR": {"rot": (-10, 0, 0)},
                   "ShinL": {"rot": (60, 0, 0)}, "ShinR": {"rot": (30, 0, 0)},
                   "FootL": {"rot": (0, 0, 0)}, "FootR": {"rot": (0, 0, 0)}, "Torso": {"rot": (5, 0, 0)},
                   "ArmL": {"rot": (-150, 0, -25)}, "ArmR": {"rot": (-150, 0, 25)},
                   "ForearmL": {"rot": (-20, 0, 0)}, "ForearmR": {"rot": (-20, 0, 0)}}),
            (0.8, dict(crouch, Hips={"move": (0, -0.15, 0)})), (1, None)]),
        punch("Attack", 0.6, "R"),
        humanoid.keyed("ChargePunch", 0.8, [
            (0, {}),
            (0.6, {"Torso": {"rot": (-12, 0, 0)}, "ArmL": {"rot": (35, 0, -20)}, "ArmR": {"rot": (35, 0, 20)},
                   "ForearmL": {"rot": (-90, 0, 0)}, "ForearmR": {"rot": (-90, 0, 0)},
                   "LegL": {"rot": (-25, 0, 0)}, "ShinL": {"rot": (30, 0, 0)}, "LegR": {"rot": (15, 0, 0)}}),
            (0.85, {"Torso": {"rot": (15, 0, 0)}, "ArmL": {"rot": (-92, 0, 8)}, "ArmR": {"rot": (-92, 0, -8)},
                    "ForearmL": {"rot": (0, 0, 0)}, "ForearmR": {"rot": (0, 0, 0)}}),
            (1, None)]),
        humanoid.keyed("Combo_02", 1.5, [
            (0, {}),
            (0.15, {"Torso": {"rot": (5, -20, 0)}, "ArmL": {"rot": (-92, 0, 0)}, "ForearmL": {"rot": (-5, 0, 0)},
                    "ArmR": {"rot": (-40, 0, 0)}, "ForearmR": {"rot": (-110, 0, 0)}}),
            (0.35, {"Torso": {"rot": (8, 25, 0)}, "ArmL": {"rot": (-40, 0, 0)}, "ForearmL": {"rot": (-110, 0, 0)},
                    "ArmR": {"rot": (-92, 0, 0)}, "ForearmR": {"rot": (-5, 0, 0)}}),
            (0.55, {"Torso": {"rot": (5, -35, 0)}, "ArmL": {"rot": (-80, 0, -60)}, "ForearmL": {"rot": (-80, 0, 0)},
                    "ArmR": {"rot": (-40, 0, 0)}, "ForearmR": {"rot": (-110, 0, 0)}}),
            (0.8, {"Torso": {"rot": (-10, 20, 0)}, "Hips": {"move": (0, 0.1, 0)},
                   "ArmR": {"rot": (-165, 0, 0)}, "ForearmR": {"rot": (-30, 0, 0)},
                   "ArmL": {"rot": (-45, 0, 0)}, "ForearmL": {"rot": (-100, 0, 0)}}),
            (1, None)]),
        humanoid.keyed("Fight540RoundHouse", 1.8, [
            (0, {}),
            (0.1, {"Hips": {"rot": (0, 0, 0), "move": (0, -0.1, 0)}, "ArmL": {"rot": (-30, 0, -40)},
                   "ArmR": {"rot": (-30, 0, 40)}}),
            (0.22, {"Hips": {"rot": (0, 120, 0), "move": (0, 0.2, 0)}, "LegR": {"rot": (-30, 0, 70)},
                    "ShinR": {"rot": (10, 0, 0)}, "LegL": {"rot": (-10, 0, 0)}, "ShinL": {"rot": (40, 0, 0)},
                    "ArmL": {"rot": (-10, 0, -70)}, "ArmR": {"rot": (-10, 0, 70)}}),
            (0.34, {"Hips": {"rot": (0, 240, 0), "move": (0, 0.3, 0)}, "LegR": {"rot": (-40, 0, 85)}}),
            (0.46, {"Hips": {"rot": (0, 360, 0)}}),
            (0.58, {"Hips": {"rot": (0, 480, 0), "move": (0, 0.2, 0)}}),
            (0.7, {"Hips": {"rot": (0, 600, 0), "move": (0, 0.0, 0)}, "LegR": {"rot": (0, 0, 0)},
                   "ShinR": {"rot": (0, 0, 0)}, "LegL": {"rot": (0, 0, 0)}, "ShinL": {"rot": (0, 0, 0)},
                   "ArmL": {"rot": (-40, 0, -30)}, "ArmR": {"rot": (-40, 0, 30)}}),
            (0.8, {"Hips": {"rot": (0, 720, 0)}}),
            (1, None)]),
        humanoid.keyed("FlipKick", 1.2, [
            (0, {}), (0.15, crouch),
            (0.35, {"Hips": {"rot": (-120, 0, 0), "move": (0, 1.1, -0.1)}, "LegL": {"rot": (-80, 0, 0)},
                    "ShinL": {"rot": (20, 0, 0)}, "LegR": {"rot": (-20, 0, 0)}, "ShinR": {"rot": (60, 0, 0)},
                    "ArmL": {"rot": (-170, 0, -30)}, "ArmR": {"rot": (-170, 0, 30)},
                    "ForearmL": {"rot": (0, 0, 0)}, "ForearmR": {"rot": (0, 0, 0)}, "Torso": {"rot": (0, 0, 0)}}),
            (0.55, {"Hips": {"rot": (-240, 0, 0), "move": (0, 1.2, -0.1)}}),
            (0.75, {"Hips": {"rot": (-360, 0, 0), "move": (0, 0.0, 0)}}),
            (0.85, dict(crouch, Hips={"rot": (-360, 0, 0), "move": (0, -0.2, 0)})),
            (1, None)]),
        humanoid.keyed("Hit Small Front", 0.4, [
            (0, {}),
            (0.3, {"ArmR": {"rot": (-95, 0, 0)}, "ForearmR": {"rot": (0, 0, 0)}, "HandR": {"rot": (-20, 0, 0)},
                   "Torso": {"rot": (0, 15, 0)}}),
            (0.55, {"ArmR": {"rot": (-110, 0, 0)}, "Torso": {"rot": (-6, 15, 0)}}),
            (1, None)]),
        humanoid.keyed("Giant2HandGrab", 2.25, [
            (0, {}),
            (0.25, {"Torso": {"rot": (55, 0, 0)}, "Hips": {"move": (0, -0.35, -0.1)},
                    "LegL": {"rot": (-60, 0, 0)}, "LegR": {"rot": (-60, 0, 0)},
                    "ShinL": {"rot": (100, 0, 0)}, "ShinR": {"rot": (100, 0, 0)},
                    "ArmL": {"rot": (-60, 0, -15)}, "ArmR": {"rot": (-60, 0, 15)},
                    "ForearmL": {"rot": (-10, 0, 0)}, "ForearmR": {"rot": (-10, 0, 0)}}),
            (0.55, {"Torso": {"rot": (-8, 0, 0)}, "Hips": {"move": (0, 0, 0)},
                    "LegL": {"rot": (0, 0, 0)}, "LegR": {"rot": (0, 0, 0)},
                    "ShinL": {"rot": (0, 0, 0)}, "ShinR": {"rot": (0, 0, 0)},
                    "ArmL": {"rot": (-170, 0, -20)}, "ArmR": {"rot": (-170, 0, 20)},
                    "ForearmL": {"rot": (-20, 0, 0)}, "ForearmR": {"rot": (-20, 0, 0)}}),
            (0.9, {"Torso": {"rot": (-5, 0, 0)}}),
            (1, None)]),
        humanoid.keyed("UppercutRight", 1.2, [
            (0, {}), (0.2, dict(crouch, ArmR={"rot": (-20, 0, 10)}, ForearmR={"rot": (-130, 0, 0)})),
            (0.45, {"Hips": {"move": (0, 0.2, 0)}, "LegL": {"rot": (-10, 0, 0)}, "LegR": {"rot": (0, 0, 0)},
                    "ShinL": {"rot": (20, 0, 0)}, "ShinR": {"rot": (0, 0, 0)},
                    "FootL": {"rot": (0, 0, 0)}, "FootR": {"rot": (0, 0, 0)}, "Torso": {"rot": (-10, 20, 0)},
                    "ArmR": {"rot": (-170, 0, 10)}, "ForearmR": {"rot": (-20, 0, 0)}}),
            (0.75, {"Hips": {"move": (0, 0, 0)}}), (1, None)]),
        # When the robot is not told which vehicle it becomes: a spin down into a crouch.
        humanoid.keyed("Combo_03", 2.0, [
            (0, {}), (0.25, dict(crouch, Hips={"rot": (0, 120, 0), "move": (0, -0.3, 0)})),
            (0.5, {"Hips": {"rot": (0, 240, 0), "move": (0, -0.35, 0)}}),
            (0.75, {"Hips": {"rot": (0, 360, 0), "move": (0, -0.35, 0)}}), (1, None)]),
        humanoid.keyed("Roll2", 1.0, [
            (0, crouch), (0.3, {"Hips": {"rot": (120, 0, 0), "move": (0, 0.1, 0)}}),
            (0.55, {"Hips": {"rot": (240, 0, 0), "move": (0, 0.2, 0)}}),
            (0.8, dict(crouch, Hips={"rot": (360, 0, 0), "move": (0, -0.2, 0)})),
            (1, None)]),
        bike, ufo,
        reversed_clip(bike, "BikeToRobot", 1.0),
        reversed_clip(ufo, "UFO_To_Robot", 1.0),
        humanoid.keyed("Drive", 2.0, [
            (0, seated()), (0.5, {"Torso": {"rot": (-6, 0, 4)}, "ArmL": {"rot": (-65, 0, 0)}}),
            (1, seated())]),
    ]
    return clips


def seated():
    return {"LegL": {"rot": (-85, 0, -6)}, "LegR": {"rot": (-85, 0, 6)},
            "ShinL": {"rot": (85, 0, 0)}, "ShinR": {"rot": (85, 0, 0)},
            "ArmL": {"rot": (-60, 0, -8)}, "ArmR": {"rot": (-60, 0, 8)},
            "ForearmL": {"rot": (-30, 0, 0)}, "ForearmR": {"rot": (-30, 0, 0)},
            "Torso": {"rot": (-6, 0, 0)}}


def robot(r):
    root, p = _body(r)
    return Model(r["name"], root, SOURCE, robot_clips(p))


# --- the bike ---------------------------------------------------------------------------

WHEEL_RADIUS = 0.34


def wheel(name, at, m, width=0.17, radius=WHEEL_RADIUS):
    """A wheel spun about its x axis: tyre, rim and spokes, so that its turning shows."""
    w = Part(name, at=at)
    w.add(cylinder(radius, width, 18, "x"), m["rubber"])
    w.add(cylinder(radius * 0.68, width + 0.01, 14, "x"), m["trim"])
    w.add(cylinder(radius * 0.2, width + 0.04, 10, "x"), m["dark"])
    for a in (0, 60, 120):
        w.add(box((width * 0.6, radius * 1.3, 0.045)), m["dark"], rot=(a, 0, 0))
    return w


def _vehicle_flair(part, style, m, at, scale=1.0):
    """The robot's look on its vehicles: its crest, flames, crystals or horns."""
    x, y, z = at
    s = scale
    if style == "visor":
        part.add(slab([(-0.3 * s, 0), (0.25 * s, 0), (0.1 * s, 0.16 * s), (-0.25 * s, 0.12 * s)], 0.05), m["trim"], at=at)
    elif style == "horns":
        for sx in (-1, 1):
            part.add(slab([(0, 0), (0.3 * s, 0), (-0.15 * s, 0.25 * s)], 0.03), m["glow"],
                     at=(x + sx * 0.14 * s, y, z), rot=(0, 0, sx * 20))
    elif style == "dome":
        for dz, length in ((0, 0.26), (0.12, 0.18), (-0.12, 0.2)):
            part.add(cone(0.05 * s, length * s, 6), m["glow"], at=(x, y + 0.05, z + dz * s), rot=(-20, 0, 0))
    else:
        for sx in (-1, 1):
            part.add(cone(0.06 * s, 0.3 * s, 8), m["trim"], at=(x + sx * 0.16 * s, y, z), rot=(-30, 0, sx * 40))


def bike(r):
    m = materials(r)
    root = Part(r["name"] + "_Bike")
    frame = root.child(Part("Frame"))
    frame.add(box((0.32, 0.3, 0.52), 0.04), m["dark"], at=(0, 0.44, 0.02))
    frame.add(box((0.38, 0.22, 0.58), 0.08), m["primary"], at=(0, 0.78, 0.22))
    frame.add(box((0.44, 0.36, 0.3), 0.06), m["primary"], at=(0, 0.86, 0.62), rot=(-25, 0, 0))
    frame.add(box((0.3, 0.1, 0.06)), m["secondary"], at=(0, 0.98, 0.72), rot=(-25, 0, 0))
    frame.add(cylinder(0.085, 0.05, 14, "z"), m["glow"], at=(0, 0.86, 0.79))
    frame.add(box((0.3, 0.1, 0.5), 0.04), m["dark"], at=(0, 0.84, -0.3))
    frame.add(box((0.3, 0.16, 0.36), 0.05), m["primary"], at=(0, 0.88, -0.66), rot=(15, 0, 0))
    frame.add(box((0.2, 0.05, 0.03)), Material("TailLight", (1.0, 0.12, 0.08), glow=True), at=(0, 0.9, -0.85))
    for sx in (-1, 1):
        frame.add(box((0.06, 0.07, 0.7)), m["secondary"], at=(sx * 0.13, 0.4, -0.4), rot=(-8, 0, 0))
        frame.add(cylinder(0.035, 0.62, 8), m["secondary"], at=(sx * 0.12, 0.62, 0.64), rot=(-25, 0, 0))
        frame.add(box((0.04, 0.14, 0.3), 0.01), m["trim"], at=(sx * 0.2, 0.78, 0.2))
    frame.add(cylinder(0.025, 0.62, 8, "x"), m["dark"], at=(0, 1.02, 0.5))
    frame.add(cylinder(0.05, 0.58, 10, "z"), Material("Chrome", (0.8, 0.8, 0.82), metal=1.0, rough=0.2),
              at=(0.2, 0.34, -0.46))
    _vehicle_flair(frame, r["head"], m, (0, 0.9, 0.2))
    root.child(wheel("WheelFront", (0, WHEEL_RADIUS, 0.74), m))
    root.child(wheel("WheelRear", (0, WHEEL_RADIUS, -0.74), m, width=0.21))
    return Model(root.name, root, SOURCE)


# --- the UFO ----------------------------------------------------------------------------

def ufo(r):
    m = materials(r)
    root = Part(r["name"] + "_UFO")
    body = root.child(Part("Body"))
    body.add(cylinder(0.85, 0.26, 28, top=1.5), m["primary"], at=(0, -0.13, 0))
    body.add(cylinder(1.5, 0.2, 28, top=0.9), m["secondary"], at=(0, 0.1, 0))
    body.add(cylinder(1.53, 0.06, 28), m["trim"], at=(0, 0.0, 0))
    body.add(dome(0.62, 16, 6, height=0.46), m["glow"], at=(0, 0.19, 0))
    body.add(cylinder(0.5, 0.03, 18), m["glow"], at=(0, -0.27, 0))
    for k in range(10):
        body.add(sphere(0.06, 8, 5), m["glow"], at=around(1.42, 36 * k))
    _vehicle_flair(body, r["head"], m, (0, 0.22, -0.85), scale=1.6)
    ring = body.child(Part("Ring", at=(0, -0.12, 0)))
    ring.add(torus(1.1, 0.045, 28, 6), m["dark"])
    for k in range(6):
        ring.add(box((0.16, 0.08, 0.1)), m["trim"], at=around(1.1, 60 * k), rot=(0, 60 * k, 0))
    hover = Clip("Idle", 2.0)
    for u, y in ((0, 0), (0.5, 0.08), (1, 0)):
        hover.key(u * 2.0, "Body", move=(0, y, 0))
    for k in range(4):
        hover.key(k * 2.0 / 3, "Ring", rot=(0, 120 * k, 0))
    roll = Clip("InAppUFO_Anim", 1.5)
    for u, y, z in ((0, 0, 0), (0.3, 0.5, 120), (0.6, 0.6, 240), (1, 0, 360)):
        roll.key(u * 1.5, "Body", move=(0, y, 0), rot=(0, 0, z))
    return Model(root.name, root, SOURCE, [hover, roll])


def models():
    out = []
    for r in ROBOTS:
        out += [robot(r), bike(r), ufo(r)]
    return out
