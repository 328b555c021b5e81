"""The level intro cut scene."""

from content.tables import CUT_SCENES, ROBOTS
from content.blocks import comp, model, obj, particles, ref
from content.scenes.common import ground, robot_model
from models.city import BUILDINGS


def scene_tutorial():
    players = []
    for i, r in enumerate(ROBOTS):
        players.append(robot_model(
            "cutRobot%d" % i, r, pos=(0, 0, 0), name=r["label"],
            extra=[comp("Rigidbody", mass=200.0, useGravity=False),
                   comp("CapsuleCollider", radius=0.5, height=2.2, center=[0.0, 1.1, 0.0])],
            children=[particles("cutRobotFx%d" % i, "exhaust", name="Thrusters", rot=(90, 0, 0),
                                     looping=True, awake=True)]))
    sets, entries = [], []
    for i, c in enumerate(CUT_SCENES):
        hx, hy, hz = c["heli"]
        views = [(hx * 0.5, 12, hz - 25), (0, 6, -20), (12, 4, -12)]
        kids = [obj("heliStart%d" % i, name="HeliStart", pos=c["heli"], rot=(0, 0, 0)),
                obj("heliDrop%d" % i, name="HeliDrop", pos=c["drop"])]
        for k, v in enumerate(views):
            kids.append(obj("view%d_%d" % (i, k), name="View%d" % (k + 1), pos=v, rot=(15, -20 * k, 0)))
        # The four lowest kinds of building, in the set's own colour.
        for k, (kind, _) in enumerate(BUILDINGS[:4]):
            kids.append(obj("set%d_%d" % (i, k), name="Block%d" % (k + 1),
                            pos=(-30 + 20 * k, 0, 25 + 5 * (k % 2)), comps=[model(kind, c["color"])]))
        sets.append(obj("set%d" % i, name=c["name"], children=kids))
        entries.append({"tutorialScene": ref("set%d" % i), "heliPos1": ref("heliStart%d" % i),
                        "heliPos2": ref("heliDrop%d" % i),
                        "cameraPos": [ref("view%d_%d" % (i, k)) for k in range(len(views))]})
    return {"objects": [
        ground(size=200.0),
        obj("cutCamera", name="CutCamera", tag="MainCamera",
            comps=[comp("Camera", fieldOfView=60.0, nearClipPlane=0.3, farClipPlane=1000.0),
                   comp("FollowCamera", followTag="Player", distance=7.0, height=3.0)]),
        obj("helicopter", name="Helicopter", pos=(0, 25, -30),
            comps=[model("Helicopter"),
                   comp("AudioSource", clip="helicopter", volume=0.7, loop=True, playOnAwake=True)],
            children=[obj("rotor", name="Rotor", pos=(0, 1.6, 0),
                          comps=[comp("ObjectRotator", rate=[0.0, 720.0, 0.0]),
                                 model("HelicopterRotor")]),
                      obj("hook", name="Hook", pos=(0, -2.5, 0), children=players)]),
        obj("cutScene", name="CutScene",
            comps=[comp("CutSceneTutorial", players=[ref("cutRobot%d" % i) for i in range(len(ROBOTS))],
                        _tutorial=entries, camera=ref("cutCamera"), helicpoter=ref("helicopter"))]),
    ] + sets}
