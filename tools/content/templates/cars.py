"""Traffic cars, wrecks, parked cars and the thrown cars."""

from content.blocks import audio, comp, model, obj, ref, tpl


# What a traffic car brakes for, and how far ahead of its pivot it looks: half its length
# and the gap it keeps.
TRAFFIC_OBSTACLES = ["Default", "Vehicle", "Player", "Enemy", "Civilian"]
TRAFFIC_LOOK_AHEAD = 2.1 + 2.5


def traffic_hit_zone(tag):
    """The trigger that wrecks a traffic car (or a patrol car): a missile or a bumper in it."""
    return obj("hitZone", name="HitZone", tag=tag, layer="Vehicle",
               comps=[comp("DestroyTraficCars", spwanCar=tpl("CarWreck"),
                           blastPrticles=tpl("BigExplosion")),
                      comp("BoxCollider", isTrigger=True, size=[2.0, 1.5, 4.2],
                           center=[0.0, 0.75, 0.0])])


def traffic_body():
    """A moving car's solid body, inside its wrecking trigger."""
    return obj("body", name="Body", layer="Vehicle",
               comps=[comp("BoxCollider", size=[1.9, 1.4, 4.0], center=[0.0, 0.7, 0.0])])


# The pickable cars' colours, car numbers 1 to 7.
THROWN_CAR_COLORS = [(0.7, 0.4, 0.8), (0.9, 0.9, 0.9), (0.2, 0.7, 0.7), (0.8, 0.2, 0.3),
                     (0.3, 0.3, 0.3), (0.9, 0.6, 0.1), (0.4, 0.6, 0.2)]


def templates_cars():
    t = {}
    # A traffic car of the traffic package: driven along its lane; a missile, or the bumper of
    # the car the player drives, wrecks it. The wrecking trigger is a child of the car, which
    # it hides (and a police car's trigger carries the car's tag: it is the trigger's own tag
    # that decides the fine). Inside the trigger stands its solid body: the player's forms
    # and shots meet it as they meet a parked car, and the other cars see it ahead of them.
    # It brakes for whatever stands in its way: the city, the cars, the player, the enemies
    # and the walkers.
    # (template, model, paint, police): a yellow taxi, a blue saloon, a police car.
    # Each is heard before it is seen: its engine, or a police car's siren, loops as it drives.
    for name, look, c, police in [("TrafficCar", "TrafficCar", (0.95, 0.78, 0.1), False),
                                  ("TrafficCarBlue", "Car", (0.2, 0.3, 0.85), False),
                                  ("PoliceCar", "PoliceCar", (0.1, 0.12, 0.35), True)]:
        tag = "PoliceCar" if police else "Untagged"
        t[name] = {"root": obj(
            "car", name=name, tag=tag, layer="Vehicle",
            comps=[comp("TrafficCar", speed=8.0, obstacleMask=TRAFFIC_OBSTACLES,
                        lookAhead=TRAFFIC_LOOK_AHEAD, width=1.9, eyeHeight=0.6),
                   model(look, c),
                   comp("AudioSource", clip="siren" if police else "car_engine",
                        volume=0.5 if police else 0.6, loop=True, playOnAwake=True)],
            children=[traffic_hit_zone(tag), traffic_body()])}
    t["CarWreck"] = {"root": obj(
        "wreck", name="CarWreck",
        comps=[comp("DestroyByTime", time=4.0), model("CarWreck")])}
    # A parked car: a prop that a missile or a hard ram knocks loose.
    t["ParkedCar"] = {"root": obj(
        "parked", name="ParkedCar", layer="Vehicle",
        comps=[comp("DestroyProps", particles=tpl("DebrisPuff"), audioS=ref("parkedCrash")),
               comp("Rigidbody", mass=900.0, isKinematic=True),
               comp("BoxCollider", size=[2.0, 1.4, 4.2], center=[0.0, 0.7, 0.0]),
               model("Hatchback", (0.7, 0.12, 0.1))],
        children=[audio("parkedCrash", "crash", name="CrashSound")])}
    # The copies of the pickable cars that the robot throws, one per car number.
    for n, c in enumerate(THROWN_CAR_COLORS, start=1):
        t["ThrownCar%d" % n] = {"root": obj(
            "thrown", name="ThrownCar%d" % n, tag="Missile", layer="Vehicle",
            comps=[comp("Rigidbody", mass=5.0, useGravity=False, isKinematic=True),
                   comp("BoxCollider", size=[2.0, 1.4, 4.0], center=[0.0, 0.7, 0.0]),
                   model("Hatchback", c)])}
    return t
