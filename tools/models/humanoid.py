"""The body plan that robots and people share, and the clips made from its part names.

Parts: Hips (the body's root, at hip height) carries Torso and the legs LegL/LegR, each with
ShinL/ShinR and FootL/FootR; Torso carries Head and the arms ArmL/ArmR, each with
ForearmL/ForearmR and HandL/HandR. Arms and legs hang straight down at rest. A rotation's x
swings a limb backwards (negative: forwards) and tips the torso forwards; z swings an arm
outwards (negative on the left); y turns about the vertical.

Every clip here is a function of those names and of the body's proportions only, so one set
serves every robot and, with its own blows, every person."""

from models.parts import Clip, Part

LIMBS = ("L", "R")


def skeleton(name, p):
    """The joints of a body with proportions p (metres): hip (hip joint height), waist (torso
    joint above it), chest (torso joint to shoulders), neck, shoulder (half the shoulders'
    width), stance (half the hips' width), upper_arm, forearm, thigh, shin."""
    root = Part(name)
    hips = root.child(Part("Hips", at=(0, p["hip"], 0)))
    torso = hips.child(Part("Torso", at=(0, p["waist"], 0)))
    torso.child(Part("Head", at=(0, p["chest"] + p["neck"], 0)))
    for side, sx in (("L", -1), ("R", 1)):
        arm = torso.child(Part("Arm" + side, at=(sx * p["shoulder"], p["chest"], 0)))
        fore = arm.child(Part("Forearm" + side, at=(0, -p["upper_arm"], 0)))
        fore.child(Part("Hand" + side, at=(0, -p["forearm"], 0)))
        leg = hips.child(Part("Leg" + side, at=(sx * p["stance"], 0, 0)))
        shin = leg.child(Part("Shin" + side, at=(0, -p["thigh"], 0)))
        shin.child(Part("Foot" + side, at=(0, -p["shin"], 0)))
    return root


def _mirror(pose):
    """The same pose on the other side: L and R swapped, sideways and turning angles negated."""
    out = {}
    for part, values in pose.items():
        other = part[:-1] + ("R" if part.endswith("L") else "L") if part[-1] in LIMBS else part
        v = dict(values)
        if "rot" in v:
            x, y, z = v["rot"]
            v["rot"] = (x, -y, -z)
        if "move" in v:
            x, y, z = v["move"]
            v["move"] = (-x, y, z)
        out[other] = v
    return out


REST = {n: {"rot": (0, 0, 0)} for n in
        ("Torso", "Head", "ArmL", "ArmR", "ForearmL", "ForearmR", "HandL", "HandR",
         "LegL", "LegR", "ShinL", "ShinR", "FootL", "FootR")}
REST["Hips"] = {"rot": (0, 0, 0), "move": (0, 0, 0)}


def keyed(name, length, keys):
    """A clip from (fraction of its length, pose) pairs; a pose names only the parts it moves,
    the others keep their pose from the previous key (the first key starts from rest). The
    pose None puts the body back at rest."""
    clip = Clip(name, length)
    current = {part: dict(values) for part, values in REST.items()}
    moved = {part for _, pose in keys if pose for part in pose}
    for part in moved - set(current):
        assert part in keys[0][1], "%s: %s is not a body part; give its pose in the first key" % (name, part)
    for u, pose in keys:
        if pose is None:
            pose = REST
        for part, values in pose.items():
            current.setdefault(part, {}).update(values)
        for part in moved:
            clip.key(u * length, part, **current[part])
    return clip


def stride(name, length, p, swing, knee, arm, elbow, bob, lean):
    """A walking or running cycle: legs swing by `swing` degrees either way, the knee of the
    leg coming forward bends by `knee`, arms swing by `arm` with elbows bent by `elbow`, the
    hips rise by `bob` metres twice a cycle, the torso leans `lean` forwards."""
    contact = {"LegL": {"rot": (-swing, 0, 0)}, "LegR": {"rot": (swing, 0, 0)},
               "ShinL": {"rot": (knee * 0.2, 0, 0)}, "ShinR": {"rot": (knee * 0.6, 0, 0)},
               "ArmL": {"rot": (arm, 0, -4)}, "ArmR": {"rot": (-arm, 0, 4)},
               "ForearmL": {"rot": (-elbow, 0, 0)}, "ForearmR": {"rot": (-elbow, 0, 0)},
               "Hips": {"move": (0, 0, 0)}, "Torso": {"rot": (lean, -4, 0)}}
    passing = {"LegL": {"rot": (0, 0, 0)}, "LegR": {"rot": (0, 0, 0)},
               "ShinL": {"rot": (0, 0, 0)}, "ShinR": {"rot": (knee, 0, 0)},
               "ArmL": {"rot": (0, 0, -4)}, "ArmR": {"rot": (0, 0, 4)},
               "Hips": {"move": (0, bob, 0)}, "Torso": {"rot": (lean, 0, 0)}}
    return keyed(name, length, [(0, contact), (0.25, passing), (0.5, _mirror(contact)),
                                (0.75, _mirror(passing)), (1, contact)])


def idle(name, length, p, arms=(-5, 5)):
    calm = {"Torso": {"rot": (0, 0, 0)}, "ArmL": {"rot": (0, 0, arms[0])},
            "ArmR": {"rot": (0, 0, arms[1])}, "Head": {"rot": (0, 0, 0)}, "Hips": {"move": (0, 0, 0)}}
    breathe = {"Torso": {"rot": (2, 0, 0)}, "ArmL": {"rot": (2, 0, arms[0] * 1.4)},
               "ArmR": {"rot": (2, 0, arms[1] * 1.4)}, "Head": {"rot": (-2, 4, 0)},
               "Hips": {"move": (0, -0.015, 0)}}
    return keyed(name, length, [(0, calm), (0.5, breathe), (1, calm)])


def fall(name, length, p, backwards=True):
    """Falling dead: a stagger, then down on the back (or the face), lying still."""
    tip = -88 if backwards else 84
    slide = -0.35 if backwards else 0.35
    return keyed(name, length, [
        (0, {}),
        (0.2, {"Torso": {"rot": (-18 if backwards else 20, 10, 0)}, "Head": {"rot": (-15, 0, 0)},
               "ArmL": {"rot": (-40, 0, -30)}, "ArmR": {"rot": (-30, 0, 35)},
               "LegL": {"rot": (-15, 0, 0)}, "ShinL": {"rot": (25, 0, 0)}}),
        (0.55, {"Hips": {"rot": (tip, 0, 0), "move": (0, -(p["hip"] - 0.25), slide)},
                "LegL": {"rot": (-20, 0, -8)}, "LegR": {"rot": (-5, 0, 8)},
                "ShinL": {"rot": (30, 0, 0)}, "ShinR": {"rot": (10, 0, 0)},
                "ArmL": {"rot": (-150, 0, -40)}, "ArmR": {"rot": (-120, 0, 50)}}),
        (0.7, {"Hips": {"move": (0, -(p["hip"] - 0.18), slide * 1.1)}, "Torso": {"rot": (-5, 0, 0)},
               "Head": {"rot": (0, 25, 0)}}),
        (1, {}),
    ])


def aim(name, length, recoil_at=0.35, kneel=False, p=None):
    """Both hands forward on a gun; a kick back of the arms and torso at `recoil_at`."""
    hold = {"ArmR": {"rot": (-85, 8, 6)}, "ForearmR": {"rot": (-8, 0, 0)},
            "ArmL": {"rot": (-70, -10, 28)}, "ForearmL": {"rot": (-45, 0, 0)},
            "Torso": {"rot": (2, 8, 0)}, "Head": {"rot": (4, -8, 0)}}
    if kneel:
        hold.update(kneeling(p))
    kick = {"ArmR": {"rot": (-100, 8, 6)}, "ArmL": {"rot": (-82, -10, 28)},
            "Torso": {"rot": (-5, 8, 0)}}
    return keyed(name, length, [(0, hold), (recoil_at, hold), (recoil_at + 0.1, kick),
                                (recoil_at + 0.35, hold), (1, hold)])


def kneeling(p):
    """Down on the right knee, the left foot forward."""
    drop = p["thigh"] * 0.55
    return {"Hips": {"move": (0, -drop, 0)}, "LegL": {"rot": (-80, 0, -4)},
            "ShinL": {"rot": (80, 0, 0)}, "LegR": {"rot": (12, 0, 4)}, "ShinR": {"rot": (95, 0, 0)},
            "FootR": {"rot": (-30, 0, 0)}}
