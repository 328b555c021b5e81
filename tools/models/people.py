"""People: soldiers, the heavy soldier, police officers, civilians and survivors. One body
plan (humanoid.py) with a person's proportions; each kind its clothes, kit and clips."""

from models import humanoid
from models.parts import Material, Model
from models.shapes import box, capsule, cylinder, dome, sphere

SOURCE = "tools/models/people.py"

PROPORTIONS = {"waist": 0.1, "chest": 0.48, "neck": 0.07, "shoulder": 0.2, "stance": 0.1,
               "upper_arm": 0.3, "forearm": 0.28, "thigh": 0.42, "shin": 0.42}
ANKLE = 0.08

SKIN = Material("Skin", (0.86, 0.66, 0.52), rough=0.8)
GUNMETAL = Material("Gunmetal", (0.12, 0.12, 0.13), metal=0.7, rough=0.4)
BOOTS = Material("Boots", (0.08, 0.07, 0.07), rough=0.7)

# Each kind: its colours (Material arguments) and kit. `bulk` widens the body.
KINDS = {
    "Soldier": {"shirt": (0.34, 0.39, 0.22), "trousers": (0.3, 0.33, 0.2), "vest": (0.52, 0.47, 0.32),
                "hat": "helmet", "hat_colour": (0.27, 0.31, 0.18), "gun": "rifle", "bulk": 1.0},
    "HeavySoldier": {"shirt": (0.22, 0.23, 0.26), "trousers": (0.18, 0.19, 0.21), "vest": (0.32, 0.33, 0.36),
                     "hat": "visor", "hat_colour": (0.16, 0.17, 0.19), "gun": "cannon", "bulk": 1.3},
    "PoliceOfficer": {"shirt": (0.13, 0.2, 0.42), "trousers": (0.08, 0.09, 0.15), "vest": (0.8, 0.85, 0.15),
                      "hat": "cap", "hat_colour": (0.07, 0.09, 0.2), "gun": "pistol", "bulk": 1.0},
    "Civilian": {"shirt": (0.15, 0.6, 0.62), "trousers": (0.2, 0.27, 0.45), "vest": None,
                 "hat": "hair", "hat_colour": (0.3, 0.19, 0.1), "gun": None, "bulk": 0.95},
    "Survivor": {"shirt": (0.86, 0.82, 0.72), "trousers": (0.4, 0.38, 0.35), "vest": None,
                 "hat": "bandage", "hat_colour": (0.95, 0.95, 0.92), "gun": None, "bulk": 0.95},
}


def proportions(bulk):
    p = dict(PROPORTIONS)
    p["shoulder"] *= bulk
    p["stance"] *= bulk
    p["hip"] = p["thigh"] + p["shin"] + ANKLE
    return p


def _hat(head, kind, colour):
    hat = Material("Hat", colour, rough=0.6)
    if kind == "helmet":
        head.add(dome(0.14, 10, 3, height=0.12), hat, at=(0, 0.13, 0))
        head.add(cylinder(0.15, 0.03, 10), hat, at=(0, 0.13, 0))
        head.add(box((0.2, 0.04, 0.03)), Material("Goggles", (0.1, 0.12, 0.1), metal=0.5, rough=0.2),
                 at=(0, 0.15, 0.12))
    elif kind == "visor":
        head.add(sphere(0.15, 10, 6, (1, 1.05, 1.1)), hat, at=(0, 0.1, 0))
        head.add(box((0.2, 0.05, 0.04)), Material("VisorLight", (1.0, 0.2, 0.1), glow=True), at=(0, 0.12, 0.14))
    elif kind == "cap":
        head.add(cylinder(0.125, 0.07, 10), hat, at=(0, 0.16, 0))
        head.add(box((0.2, 0.015, 0.1)), hat, at=(0, 0.13, 0.11))
        head.add(box((0.04, 0.04, 0.01)), Material("Badge", (0.95, 0.78, 0.2), metal=1.0, rough=0.3), at=(0, 0.17, 0.125))
    elif kind == "hair":
        head.add(sphere(0.125, 10, 5, (1, 0.7, 1.05)), hat, at=(0, 0.13, -0.015))
    else:  # bandage
        head.add(cylinder(0.122, 0.05, 10), hat, at=(0, 0.12, 0))
        head.add(box((0.03, 0.03, 0.01)), Material("Blood", (0.6, 0.05, 0.04)), at=(0.05, 0.12, 0.12))


def _gun(hand, kind):
    if kind == "rifle":
        hand.add(box((0.06, 0.6, 0.09)), GUNMETAL, at=(0, -0.25, 0.03))
        hand.add(box((0.05, 0.12, 0.14)), GUNMETAL, at=(0, -0.1, 0.1))
        hand.add(cylinder(0.018, 0.3, 6), GUNMETAL, at=(0, -0.66, 0.04))
    elif kind == "cannon":
        hand.add(box((0.12, 0.5, 0.14), 0.03), GUNMETAL, at=(0, -0.2, 0.04))
        for dx in (-0.035, 0.035):
            hand.add(cylinder(0.03, 0.4, 8), GUNMETAL, at=(dx, -0.6, 0.04))
        hand.add(box((0.1, 0.16, 0.1)), Material("Ammo", (0.45, 0.4, 0.15), metal=0.6), at=(0, -0.18, -0.07))
    elif kind == "pistol":
        hand.add(box((0.04, 0.18, 0.05)), GUNMETAL, at=(0, -0.12, 0.04))


def body(name, kit):
    p = proportions(kit["bulk"])
    b = kit["bulk"]
    shirt = Material("Shirt", kit["shirt"], rough=0.85)
    trousers = Material("Trousers", kit["trousers"], rough=0.85)
    root = humanoid.skeleton(name, p)
    hips = root.find("Hips")
    hips.add(box((0.32 * b, 0.2, 0.2 * b), 0.04), trousers, at=(0, -0.02, 0))
    hips.add(box((0.33 * b, 0.05, 0.21 * b)), BOOTS, at=(0, 0.07, 0))
    torso = root.find("Torso")
    torso.add(box((0.34 * b, 0.5, 0.21 * b), 0.06), shirt, at=(0, 0.25, 0))
    if kit["vest"]:
        vest = Material("Vest", kit["vest"], rough=0.7)
        torso.add(box((0.36 * b, 0.32, 0.24 * b), 0.05), vest, at=(0, 0.3, 0))
        for dx in (-0.08, 0.08):
            torso.add(box((0.07, 0.08, 0.05)), vest, at=(dx * b, 0.18, 0.13 * b))
    head = root.find("Head")
    head.add(cylinder(0.05, 0.1, 8), SKIN, at=(0, -0.02, 0))
    head.add(sphere(0.115, 10, 6, (0.95, 1.12, 1.0)), SKIN, at=(0, 0.11, 0.0))
    head.add(box((0.03, 0.04, 0.03)), SKIN, at=(0, 0.09, 0.115))
    _hat(head, kit["hat"], kit["hat_colour"])
    for side in ("L", "R"):
        arm = root.find("Arm" + side)
        arm.add(capsule(0.06 * b, p["upper_arm"] + 0.1, 6), shirt, at=(0, -p["upper_arm"] / 2, 0))
        fore = root.find("Forearm" + side)
        fore.add(capsule(0.05 * b, p["forearm"] + 0.06, 6), shirt if kit["gun"] else SKIN, at=(0, -p["forearm"] / 2, 0))
        hand = root.find("Hand" + side)
        hand.add(sphere(0.05, 6, 4, (0.9, 1.2, 1.0)), SKIN, at=(0, -0.05, 0))
        leg = root.find("Leg" + side)
        leg.add(capsule(0.075 * b, p["thigh"] + 0.1, 6), trousers, at=(0, -p["thigh"] / 2, 0))
        shin = root.find("Shin" + side)
        shin.add(capsule(0.06 * b, p["shin"] + 0.06, 6), trousers, at=(0, -p["shin"] / 2, 0))
        foot = root.find("Foot" + side)
        foot.add(box((0.11 * b, 0.09, 0.25)), BOOTS, at=(0, -0.035, 0.05))
    if kit["gun"]:
        _gun(root.find("HandR"), kit["gun"])
    return root, p


# Holding a long gun across the body at rest, muzzle forward and down.
PORT_ARMS = {"ArmR": {"rot": (-25, 0, 8)}, "ForearmR": {"rot": (-55, 0, 0)},
             "ArmL": {"rot": (-35, 0, 18)}, "ForearmL": {"rot": (-70, 0, 0)}}


def soldier_clips(p, heavy):
    scale = 0.75 if heavy else 1.0
    clips = [
        humanoid.keyed("Idle", 2.0, [(0, PORT_ARMS), (0.5, {"Torso": {"rot": (2, 0, 0)}, "Head": {"rot": (0, 10, 0)}}),
                                     (1, {"Torso": {"rot": (0, 0, 0)}, "Head": {"rot": (0, 0, 0)}})]),
        humanoid.stride("Walk", 1.0, p, swing=26 * scale, knee=40, arm=12, elbow=20, bob=0.03, lean=3),
        humanoid.stride("Run", 0.8, p, swing=40 * scale, knee=75, arm=30, elbow=70, bob=0.06, lean=12),
        humanoid.aim("Attack", 0.8, recoil_at=0.45),
        humanoid.fall("Die", 1.5, p, backwards=True),
    ]
    return _holding_gun(clips, ("Walk", "Run"))


def _holding_gun(clips, names):
    """Walking and running with the gun held: the arms keep to the port position."""
    for clip in clips:
        if clip.name in names:
            for part, values in PORT_ARMS.items():
                keys = clip.channels[(part, "rotation")]
                for t in keys:
                    keys[t] = values["rot"]
    return clips


def police_clips(p):
    stand = {"ArmR": {"rot": (-5, 0, 10)}, "ForearmR": {"rot": (-20, 0, 0)},
             "ArmL": {"rot": (-5, 0, -10)}, "ForearmL": {"rot": (-20, 0, 0)}}
    return [
        humanoid.idle("Idle", 2.0, p),
        humanoid.keyed("Stand", 2.0, [(0, stand), (0.5, {"Head": {"rot": (0, 20, 0)}, "Torso": {"rot": (1, 0, 0)}}),
                                      (1, {"Head": {"rot": (0, 0, 0)}, "Torso": {"rot": (0, 0, 0)}})]),
        humanoid.aim("Crouch", 2.0, recoil_at=0.9, kneel=True, p=p),
        humanoid.stride("Walk", 1.0, p, swing=26, knee=40, arm=22, elbow=15, bob=0.03, lean=2),
        humanoid.stride("Run", 0.8, p, swing=40, knee=75, arm=38, elbow=70, bob=0.06, lean=10),
        humanoid.keyed("Attack", 0.8, [(0, {}), (0.35, {"ArmR": {"rot": (-60, 0, 30)}, "ForearmR": {"rot": (-110, 0, 0)},
                                                        "Torso": {"rot": (0, -20, 0)}}),
                                       (0.6, {"ArmR": {"rot": (-90, 0, 0)}, "ForearmR": {"rot": (-5, 0, 0)},
                                              "Torso": {"rot": (5, 25, 0)}}), (1, None)]),
        humanoid.aim("Shoot", 0.5, recoil_at=0.3),
        humanoid.fall("Die", 1.5, p, backwards=True),
    ]


def civilian_clips(p):
    return [
        humanoid.stride("Walk", 1.1, p, swing=24, knee=35, arm=22, elbow=12, bob=0.025, lean=2),
        humanoid.idle("Idle", 2.0, p),
        humanoid.fall("idleDie2", 1.5, p, backwards=False),
    ]


def survivor_clips(p):
    wound = {"Torso": {"rot": (12, 0, 8)}, "ArmL": {"rot": (-30, 0, 15)}, "ForearmL": {"rot": (-100, 0, 0)},
             "Head": {"rot": (10, 0, 6)}, "LegR": {"rot": (-8, 0, 3)}, "ShinR": {"rot": (15, 0, 0)}}
    sway = {"Torso": {"rot": (16, 0, 12)}, "Head": {"rot": (14, 0, 10)}, "Hips": {"move": (0.02, -0.02, 0)}}
    kneel = {"Hips": {"move": (0, -p["shin"] + 0.02, 0)}, "LegL": {"rot": (0, 0, 0)}, "LegR": {"rot": (0, 0, 0)},
             "ShinL": {"rot": (90, 0, 0)}, "ShinR": {"rot": (90, 0, 0)}, "FootL": {"rot": (30, 0, 0)},
             "FootR": {"rot": (30, 0, 0)}, "Torso": {"rot": (25, 0, 0)}, "Head": {"rot": (20, 0, 0)},
             "ArmL": {"rot": (-40, 0, 20)}, "ArmR": {"rot": (-40, 0, -20)},
             "ForearmL": {"rot": (-90, 0, 0)}, "ForearmR": {"rot": (-90, 0, 0)}}
    sit = {"Hips": {"move": (0, -(p["hip"] - 0.12), 0)},
           "LegL": {"rot": (-85, 0, -45)}, "LegR": {"rot": (-85, 0, 45)},
           "ShinL": {"rot": (100, 0, 60)}, "ShinR": {"rot": (100, 0, -60)},
           "ArmL": {"rot": (-25, 0, -25)}, "ArmR": {"rot": (-25, 0, 25)},
           "ForearmL": {"rot": (-50, 0, 0)}, "ForearmR": {"rot": (-50, 0, 0)}, "Head": {"rot": (8, 0, 0)}}
    return [
        humanoid.keyed("StandInjured", 2.0, [(0, wound), (0.5, sway), (1, wound)]),
        humanoid.keyed("KneeInjured", 2.0, [(0, kneel), (0.5, {"Torso": {"rot": (32, 0, 0)}}), (1, kneel)]),
        humanoid.keyed("Meditate", 3.0, [(0, sit), (0.5, {"Torso": {"rot": (-3, 0, 0)}, "Head": {"rot": (3, 0, 0)}}),
                                         (1, sit)]),
        humanoid.stride("Run", 0.8, p, swing=36, knee=70, arm=36, elbow=70, bob=0.06, lean=14),
    ]


def models():
    out = []
    for name, kit in KINDS.items():
        root, p = body(name, kit)
        if name in ("Soldier", "HeavySoldier"):
            clips = soldier_clips(p, name == "HeavySoldier")
        elif name == "PoliceOfficer":
            clips = police_clips(p)
        elif name == "Civilian":
            clips = civilian_clips(p)
        else:
            clips = survivor_clips(p)
        out.append(Model(name, root, SOURCE, clips))
    return out
