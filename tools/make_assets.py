#!/usr/bin/env python3
"""Writes the game's content: assets/scenes/*.json, assets/scenes/build.json and
assets/templates/*.json, from the tables below.

    python3 tools/make_assets.py            # writes into the repository's assets/
    python3 tools/make_assets.py OUT_DIR    # writes into OUT_DIR/scenes and OUT_DIR/templates

The output is deterministic (sorted keys, 2-space indent, stable ids), so a change to a table
shows up as a small diff of the JSON the game loads. Component and field names are the ones the
code registers; the loader reports any mismatch with the file and the JSON path.

This script writes the JSON only. The navigation meshes are baked from the scenes by the game:
after regenerating the content, run `robot-city --bake-navmesh` (it rewrites assets/nav/*.navmesh)
and ship those files with the JSON. A stale bake still works (the scene builds its mesh on load
and logs one line), but loads slowly, and the content tests fail until it is baked again.
"""

import json
import os
import sys

# --------------------------------------------------------------------------------------------
# Tables: the content a designer edits.
# --------------------------------------------------------------------------------------------

# The showroom's robots, in showroom order. `key` is the model object's name in the showroom,
# which is also the robot's ownership preference key. The first robot is free.
ROBOTS = [
    {"key": "Robo_Titan", "label": "Titan", "price": 0, "punch": 0.4, "effect": 0.3,
     "damage": 0.35, "color": (0.2, 0.45, 0.95), "anim": "PlayerAnim1", "health": 100},
    {"key": "Robo_Blaze", "label": "Blaze", "price": 2000, "punch": 0.55, "effect": 0.5,
     "damage": 0.5, "color": (0.9, 0.3, 0.15), "anim": "PlayerAnim2", "health": 130},
    {"key": "Robo_Frost", "label": "Frost", "price": 5000, "punch": 0.7, "effect": 0.75,
     "damage": 0.65, "color": (0.55, 0.85, 0.95), "anim": "PlayerAnim1", "health": 160},
    {"key": "Robo_Onyx", "label": "Onyx", "price": 10000, "punch": 0.95, "effect": 0.9,
     "damage": 0.9, "color": (0.15, 0.15, 0.18), "anim": "PlayerAnim2", "health": 200},
]

# One entry per level, level 1 first. Positions are on the city map (metres, +Z north).
#   start       the player's start point
#   kills       the kill target; mission time and mission-points target beside it
#   first       soldiers standing at the start: (count, health, damage)
#   area        the group woken when the player walks into the area trigger
#   second      the group released when the level's objective leaves the minimap
#   story       kill count that starts the story panel, and the group it releases
#   tanks, turret, launchers: heavier enemies from level 4 on
LEVELS = [
    {"start": (0, 0, -40), "kills": 3, "time": 300, "points": 600,
     "first": (3, 3, 2), "area": (2, 3, 2), "second": (2, 3, 2), "story": (2, 2),
     "tanks": 0, "turret": False, "launchers": 0, "objective": "teleport",
     "briefing": "Three soldiers guard the south gate. Blast them with your missiles!",
     "tale": "More soldiers are coming down the avenue. Stop them!"},
    {"start": (40, 0, -40), "kills": 4, "time": 300, "points": 800,
     "first": (4, 3, 3), "area": (2, 3, 3), "second": (2, 6, 3), "story": (2, 2),
     "tanks": 0, "turret": False, "launchers": 0, "objective": "key",
     "briefing": "The east market is overrun. Clear it and free the caged robot.",
     "tale": "The cage key is guarded. Fight your way through!"},
    {"start": (-40, 0, -40), "kills": 5, "time": 300, "points": 1000,
     "first": (5, 6, 4), "area": (3, 6, 4), "second": (2, 6, 4), "story": (3, 2),
     "tanks": 0, "turret": False, "launchers": 0, "objective": "portal",
     "briefing": "Soldiers hold the west park. Five must fall before they call help.",
     "tale": "Their captain entered the enemy world. Follow him!"},
    {"start": (0, 0, 0), "kills": 6, "time": 300, "points": 1200,
     "first": (6, 6, 5), "area": (3, 6, 5), "second": (3, 9, 5), "story": (3, 3),
     "tanks": 1, "turret": True, "launchers": 1, "objective": "teleport",
     "briefing": "Tanks roll into the city centre. Use the rooftop turret and your missiles.",
     "tale": "A tank column is coming. Hold the square!"},
    {"start": (40, 0, 0), "kills": 7, "time": 300, "points": 1400,
     "first": (7, 6, 5), "area": (3, 9, 6), "second": (3, 9, 6), "story": (4, 3),
     "tanks": 1, "turret": True, "launchers": 1, "objective": "key",
     "briefing": "The harbour road is blocked by armour. Break through.",
     "tale": "They locked a friend in a cage. Find the key!"},
    {"start": (-40, 0, 0), "kills": 8, "time": 300, "points": 1600,
     "first": (8, 9, 6), "area": (4, 9, 6), "second": (3, 9, 6), "story": (4, 3),
     "tanks": 2, "turret": True, "launchers": 2, "objective": "portal",
     "briefing": "Missile launchers fire from the west towers. Silence them all.",
     "tale": "Their reinforcements come through the portal. Go in after them!"},
    {"start": (0, 0, 40), "kills": 9, "time": 300, "points": 1800,
     "first": (9, 9, 7), "area": (4, 9, 7), "second": (4, 12, 7), "story": (5, 4),
     "tanks": 2, "turret": True, "launchers": 2, "objective": "teleport",
     "briefing": "The north bridge is their last supply line. Cut it.",
     "tale": "A second wave crosses the bridge!"},
    {"start": (40, 0, 40), "kills": 10, "time": 300, "points": 2000,
     "first": (10, 9, 8), "area": (4, 12, 8), "second": (4, 12, 8), "story": (5, 4),
     "tanks": 3, "turret": True, "launchers": 3, "objective": "key",
     "briefing": "Snow falls on the north-east quarter. Their elite squad waits there.",
     "tale": "The elite squad's captive holds the city plans. Free him!"},
    {"start": (-40, 0, 40), "kills": 11, "time": 300, "points": 2200,
     "first": (11, 12, 9), "area": (5, 12, 9), "second": (4, 12, 9), "story": (6, 4),
     "tanks": 3, "turret": True, "launchers": 3, "objective": "portal",
     "briefing": "Their commander hides in the north-west. Eleven must fall.",
     "tale": "The commander fled into the enemy world!"},
    {"start": (0, 0, 80), "kills": 12, "time": 300, "points": 2400,
     "first": (12, 12, 10), "area": (5, 15, 10), "second": (5, 15, 10), "story": (6, 5),
     "tanks": 4, "turret": True, "launchers": 4, "objective": "teleport",
     "briefing": "The final battle for Robot City. Destroy everything they have left.",
     "tale": "Everything they have is coming at once. Stand your ground!"},
]

# Levels whose intro cut scene uses each of the four set dressings: (levelNo - 1) mod 4.
CUT_SCENES = [
    {"name": "Harbour", "heli": (-40, 25, -30), "drop": (0, 8, 0), "color": (0.2, 0.4, 0.6)},
    {"name": "Market", "heli": (40, 25, -30), "drop": (0, 8, 0), "color": (0.7, 0.5, 0.3)},
    {"name": "Park", "heli": (-40, 25, 30), "drop": (0, 8, 0), "color": (0.3, 0.6, 0.3)},
    {"name": "Towers", "heli": (40, 25, 30), "drop": (0, 8, 0), "color": (0.5, 0.5, 0.55)},
]

# City blocks: a 5 x 4 grid of blocks between streets, 40 m apart. Each block: building
# height and colour; streets run between them along x = -60, -20, 20, 60 and z = -60..100.
CITY_COLUMNS = [-60, -20, 20, 60]
CITY_ROWS = [-60, -20, 20, 60, 100]
BUILDING_COLORS = [(0.55, 0.55, 0.6), (0.7, 0.62, 0.5), (0.45, 0.5, 0.58), (0.62, 0.5, 0.48)]

LAYERS = {"Player": 8, "Enemy": 9, "Ground": 10, "Vehicle": 11, "Civilian": 12, "Missile": 13, "Zone": 14}
# Missiles and shots never touch the volumes that only the player sets off, so they do not
# explode on an invisible trigger.
SEPARATE_LAYERS = [["Missile", "Zone"]]
# Components whose trigger volume is for the player alone: their objects go on the "Zone" layer.
ZONE_COMPONENTS = {"map_On", "BigEnemyActivation", "EnetrIntoEnemyWorld", "Key_Active", "ObjectTrigger",
                   "IsTriggerActive", "Teleportation", "Blast_Trigger", "Car_Trigger", "detection",
                   "Snow_Power", "vHealthItem", "Recover_Health", "FireBallPower", "FireFlamePower",
                   "Weapon_Number"}

SCENES = [
    ("Launch", "Launch.json"),
    ("MainMenu", "MainMenu.json"),
    ("InappScene", "InappScene.json"),
    ("LevelSelection", "LevelSelection.json"),
    ("Loading", "Loading.json"),
    ("TutorialScene", "TutorialScene.json"),
    ("MainScene", "MainScene.json"),
]

# Visual shapes are drawn by MeshRenderer; set to False for an engine without it.
WITH_MESHES = True

# --------------------------------------------------------------------------------------------
# Building blocks
# --------------------------------------------------------------------------------------------


def vec(v):
    return [float(x) for x in v]


def ref(oid, component=None):
    r = {"ref": oid}
    if component:
        r["component"] = component
    return r


def tpl(name):
    return {"template": name}


def bind(target, component, handler, arg=None):
    b = {"target": target, "component": component, "handler": handler}
    if arg is not None:
        b["arg"] = arg
    return b


def comp(ctype, enabled=None, **fields):
    c = {"type": ctype}
    if fields:
        c["fields"] = fields
    if enabled is not None:
        c["enabled"] = enabled
    return c


def obj(oid, name=None, tag=None, layer=None, active=None, pos=None, rot=None, scale=None,
        comps=None, children=None):
    o = {"id": oid}
    if name is not None and name != oid:
        o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if layer is None:
        types = {c["type"] for c in (comps or [])}
        if types & ZONE_COMPONENTS or tag == "Bonus":
            layer = "Zone"
        elif tag == "Missile":
            layer = "Missile"
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None:
        t["position"] = vec(pos)
    if rot is not None:
        t["rotation"] = vec(rot)
    if scale is not None:
        t["scale"] = vec(scale)
    if t:
        o["transform"] = t
    if comps:
        o["components"] = [c for c in comps if c is not None]
    if children:
        o["children"] = children
    return o


def instance(oid, template, name=None, tag=None, active=None, pos=None, rot=None,
             overrides=None):
    o = {"id": oid, "template": template}
    if name is not None:
        o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None:
        t["position"] = vec(pos)
    if rot is not None:
        t["rotation"] = vec(rot)
    if t:
        o["transform"] = t
    if overrides:
        o["overrides"] = overrides
    return o


def color(c, a=1.0):
    return {"r": float(c[0]), "g": float(c[1]), "b": float(c[2]), "a": float(a)}


def mesh(shape, c, size=(1, 1, 1), offset=None):
    if not WITH_MESHES:
        return None
    fields = {"shape": shape, "color": color(c), "size": vec(size)}
    if offset is not None:
        fields["offset"] = vec(offset)
    return comp("MeshRenderer", **fields)


def xy(x, y):
    return {"x": float(x), "y": float(y)}


def rect(x, y, w, h, anchor=(0.5, 0.5)):
    """A rect of w x h whose centre sits (x, y) from the anchor point (canvas units, +y down)."""
    return comp("RectLayout", anchorMin=xy(*anchor), anchorMax=xy(*anchor), pivot=xy(0.5, 0.5),
                size=xy(w, h), offset=xy(x, y))


def fill():
    return comp("RectLayout", anchorMin=xy(0, 0), anchorMax=xy(1, 1), pivot=xy(0.5, 0.5),
                size=xy(0, 0), offset=xy(0, 0))


def canvas(oid, children, sort=0, active=None, name=None):
    return obj(oid, name=name, layer="UI", active=active,
               comps=[comp("Canvas", referenceWidth=1280.0, referenceHeight=720.0, sortOrder=sort)],
               children=children)


def panel(oid, children=None, c=(0.05, 0.07, 0.12), alpha=0.85, layout=None, active=None,
          name=None, extra=None):
    comps = [layout or fill(), comp("Image", color=color(c, alpha))]
    comps += extra or []
    return obj(oid, name=name, layer="UI", active=active, comps=comps, children=children)


def text(oid, value, layout, size=28, active=None, name=None, align="MiddleCenter", c=(1, 1, 1)):
    return obj(oid, name=name, layer="UI", active=active,
               comps=[layout, comp("Text", text=value, fontSize=size, color=color(c),
                                   alignment=align)])


def image(oid, layout, c=(1, 1, 1), sprite=None, fillAmount=None, method=None, active=None,
          name=None, extra=None):
    f = {"color": color(c)}
    if sprite is not None:
        f["sprite"] = sprite
    if fillAmount is not None:
        f["fillAmount"] = float(fillAmount)
    if method is not None:
        f["fillMethod"] = method
    comps = [layout, comp("Image", **f)] + (extra or [])
    return obj(oid, name=name, layer="UI", active=active, comps=comps)


def button(oid, label, layout, clicks, c=(0.15, 0.45, 0.85), active=None, name=None, tag=None,
           extra=None, children=None, image_fields=None):
    """A button with its label as a child text (so the button's own path stays simple)."""
    comps = [layout, comp("Image", color=color(c), **(image_fields or {})),
             comp("Button", onClick=clicks)] + (extra or [])
    kids = [text(oid + "_label", label, fill(), size=24, name="Label")] + (children or [])
    return obj(oid, name=name, tag=tag, layer="UI", active=active, comps=comps, children=kids)


def bar(oid, layout, c=(0.95, 0.75, 0.1), name=None, start=0.0):
    """A horizontal bar on a dark background; the fill image's id is oid."""
    return image(oid, layout, c=c, fillAmount=start, method="Horizontal", name=name)


def audio(oid, clip, volume=1.0, loop=False, awake=False, name=None, tag=None, pos=None):
    return obj(oid, name=name, tag=tag, pos=pos,
               comps=[comp("AudioSource", clip=clip, volume=float(volume), loop=loop,
                           playOnAwake=awake)])


def particles(oid, rate=30.0, looping=False, awake=False, active=None, pos=None, name=None,
              collides=False):
    return obj(oid, name=name, active=active, pos=pos,
               comps=[comp("ParticleSystem", playOnAwake=awake, looping=looping, duration=1.0,
                           emissionRate=float(rate), startSpeed=3.0, startLifetime=1.0,
                           spreadAngle=25.0, gravityModifier=0.0, collides=collides,
                           maxParticles=100)])


def animator(states, default=None, enabled=None):
    sts = [{"name": s, "length": float(length), "loop": loop} for s, length, loop in states]
    f = {"states": sts}
    if default:
        f["defaultState"] = default
    return comp("Animator", enabled=enabled, **f)


ROBOT_STATES = [("Idle", 1.0, True), ("Run", 0.8, True), ("Combo_02", 1.5, False),
                ("Combo_03", 2.0, False), ("Roll2", 1.0, False), ("FlipKick", 1.2, False),
                ("Fight540RoundHouse", 1.8, False), ("Attack", 0.6, False),
                ("ChargePunch", 0.8, False), ("Hit Small Front", 0.4, False),
                ("Giant2HandGrab", 2.25, False)]
ENEMY_STATES = [("Idle", 1.0, True), ("Walk", 1.0, True), ("Run", 0.8, True),
                ("Attack", 0.8, False), ("Die", 1.5, False)]

# --------------------------------------------------------------------------------------------
# Templates
# --------------------------------------------------------------------------------------------


def missile_fields(target="Enemy", damage=10.0, speed=30.0, top=45.0, life=6.0, kind=None,
                   explosion="Explosion", **more):
    f = {"tagTargetName": target, "damageAmount": float(damage), "damageOnTrigger": True,
         "damageOnCollision": True, "useGravity": False,
         "typeOfTarget": kind or "targetNearestEnemy", "minDistance": 0.0,
         "maxDistance": 120.0, "lifeTime": float(life), "timeToSetTarget": 0.0,
         "startSpeed": float(speed), "MaxSpeed": float(top), "accelerationSpeed": 20.0,
         "turnSpeed": 360.0, "explosionPrefab": tpl(explosion),
         "missileEngineSound": ref("engine")}
    f.update(more)
    return f


def missile_template(name, ctype, c, tag="Missile", size=0.35, **fields):
    return {"root": obj(
        "missile", name=name, tag=tag,
        comps=[comp(ctype, **fields), comp("SphereCollider", isTrigger=True, radius=size),
               comp("Rigidbody", mass=1.0, useGravity=False, isKinematic=True),
               mesh("Capsule", c, (size, size * 3, size))],
        children=[audio("engine", "missile_engine", 0.6, loop=True, awake=True,
                        name="EngineSound")])}


def templates_missiles():
    """Every missile kind: the player's (tag "Missile", hunting "Enemy") and the enemies'."""
    t = {}
    t["PlayerMissile"] = missile_template("PlayerMissile", "MissileScript", (1, 0.85, 0.2),
                                          **missile_fields(speed=35, top=50, damage=10))
    t["EnemyMissile"] = missile_template(
        "EnemyMissile", "MissileScript", (0.9, 0.1, 0.1), tag="E_Missile",
        **missile_fields(target="Player1", speed=18, top=24, damage=5, kind="targetFerstEnemy"))
    t["AirToAirMissile"] = missile_template(
        "AirToAirMissile", "AirToAir", (0.8, 0.8, 1),
        **missile_fields(speed=5, top=60, activateMissile=0.4, fallSpeed=4.0))
    t["JavelinMissile"] = missile_template(
        "JavelinMissile", "JavelinMissile", (0.5, 0.9, 0.4),
        **missile_fields(speed=25, top=55, timeInactive=0.5))
    t["LowFlyMissile"] = missile_template(
        "LowFlyMissile", "LowFlyMissile", (0.9, 0.6, 0.2),
        **missile_fields(speed=20, top=40, fallSpeed=3.0, whatIsGround=["Default", "Ground"],
                         distanceToGround=1.5))
    t["ClusterMissile"] = missile_template(
        "ClusterMissile", "RacemeMissile", (1, 0.4, 0.8),
        **missile_fields(speed=20, top=30, missile=tpl("PlayerMissile"), numberToSpaw=4,
                         activateOthersTime=0.8))
    t["RicochetMissile"] = missile_template(
        "RicochetMissile", "Ricochet", (0.4, 1, 1),
        **missile_fields(speed=30, top=45, numberOfJump=2, missileSpawner=tpl("RicochetStage")))
    t["PayloadMissile"] = missile_template(
        "PayloadMissile", "SpawnMissile", (0.7, 0.3, 1),
        **missile_fields(speed=25, top=40, spawn=[tpl("BigExplosion"), tpl("PlayerMissile")],
                         rotation=[0.0, 0.0, 0.0]))
    t["CarrierMissile"] = missile_template(
        "CarrierMissile", "Carrier", (1, 1, 0.5),
        **missile_fields(speed=15, top=25, life=8.0, startSpawn=0.5, spawnTimeTic=0.4,
                         spawnCarrierTime=1.6, mirror=True, carrierSpawn=tpl("PlayerMissile"),
                         spawAngle=[0.0, 30.0, 0.0]))
    # The bounce stage a ricochet missile leaves: fires the next missiles straight up.
    t["RicochetStage"] = {"root": obj(
        "stage", name="RicochetStage", rot=(-90, 0, 0),
        comps=[comp("MissileSpawner", missile=tpl("RicochetMissile"), number=2,
                    spawnTicTime=0.15, rotationSpeed=10.0, way="AroundY",
                    launchExplotion=tpl("LaunchFlash"), ricochetNumber=0)])}
    # An enemy launcher: a salvo at the player, then it removes itself.
    t["EnemySalvo"] = {"root": obj(
        "salvo", name="EnemySalvo",
        comps=[comp("MissileSpawner", missile=tpl("EnemyMissile"), number=3, spawnTicTime=2.5,
                    rotationSpeed=10.0, way="noRotate", launchExplotion=tpl("LaunchFlash"))])}
    # The shot the police fire.
    t["PoliceBullet"] = {"root": obj(
        "bullet", name="PoliceBullet", tag="E_Missile",
        comps=[comp("SphereCollider", isTrigger=True, radius=0.1),
               comp("MoveObject", MovementDirection=[[0.0, 0.0, 30.0]]),
               comp("DestroyByTime", time=2.0), mesh("Sphere", (1, 1, 0.3), (0.15, 0.15, 0.15))])}
    # Ball shots: pushed along an aim object of the form in play, ended by their first solid
    # contact. A solid collider and a free body, so that the physics reports that contact.
    for name, ctype, c in [("RobotBall", "Robot_Fire_Objcet", (0.3, 0.9, 1)),
                           ("BikeBall", "Tank_Move_Ball", (1, 0.6, 0.2))]:
        t[name] = {"root": obj(
            "ball", name=name, tag="Missile",
            comps=[comp(ctype, fireHitEffect=tpl("Explosion")),
                   comp("Rigidbody", mass=1.0, useGravity=False, isKinematic=False),
                   comp("SphereCollider", radius=0.25),
                   mesh("Sphere", c, (0.5, 0.5, 0.5))])}
    return t


def effect(name, rate, seconds, sound=None, c=(1, 0.5, 0.1), size=1.0):
    comps = [comp("ParticleSystem", playOnAwake=True, looping=False, duration=0.5,
                  emissionRate=float(rate), startSpeed=4.0, startLifetime=0.8,
                  spreadAngle=180.0, gravityModifier=0.0, maxParticles=200),
             comp("DestroyByTime", time=float(seconds)), mesh("Sphere", c, (size, size, size))]
    if sound:
        comps.append(comp("AudioSource", clip=sound, volume=1.0, playOnAwake=True))
    return {"root": obj("fx", name=name, comps=comps)}


def power_effect(name, clip, c, damage, interval, life, size, ahead=None, collides=False):
    """A lingering power effect in front of the robot: a trigger volume that hurts, a particle
    spray along its forward axis and a sound. `life` 0: removed by whoever created it."""
    sx, sy, sz = size
    centre = [0.0, 0.0, float(sz / 2 if ahead is None else ahead)]
    return {"root": obj(
        "fx", name=name, tag="Missile",
        comps=[comp("DamageZone", damage=float(damage), interval=float(interval), lifetime=float(life)),
               comp("BoxCollider", isTrigger=True, size=vec(size), center=centre),
               comp("ParticleSystem", playOnAwake=True, looping=True, duration=1.0,
                    emissionRate=120.0, startSpeed=float(sz * 1.6), startLifetime=0.6,
                    spreadAngle=20.0 if ahead is None else 180.0, gravityModifier=0.0,
                    collides=collides, maxParticles=200),
               comp("AudioSource", clip=clip, volume=1.0, playOnAwake=True),
               mesh("Box", c, (sx * 0.6, sy * 0.6, sz), centre)])}


def templates_effects():
    return {
        "Explosion": effect("Explosion", 80, 2, "explosion"),
        "BigExplosion": effect("BigExplosion", 200, 3, "big_explosion", size=3.0),
        "LaunchFlash": effect("LaunchFlash", 40, 0.5, "launch", c=(1, 1, 0.6), size=0.6),
        "MuzzleFlash": effect("MuzzleFlash", 30, 0.3, "gunshot", c=(1, 0.9, 0.5), size=0.4),
        "EnemyRemains": effect("EnemyRemains", 50, 2, None, c=(0.3, 0.3, 0.3), size=0.8),
        "DebrisPuff": effect("DebrisPuff", 60, 2, "crash", c=(0.5, 0.45, 0.4), size=1.5),
        # The powers. Each hurts what it touches through its DamageZone; the "Missile" tag
        # lets enemies and props react to it as to a shot.
        "FireBall": {"root": obj(
            "fireball", name="FireBall", tag="Missile",
            comps=[comp("move_FireBall"),
                   comp("Rigidbody", mass=1.0, useGravity=False),
                   comp("SphereCollider", isTrigger=True, radius=0.6),
                   comp("DamageZone", damage=20.0, interval=0.5, lifetime=0.0),
                   comp("ParticleSystem", playOnAwake=True, looping=True, duration=1.0,
                        emissionRate=60.0, startSpeed=1.0, startLifetime=0.4, spreadAngle=180.0,
                        gravityModifier=0.0, maxParticles=100),
                   mesh("Sphere", (1, 0.4, 0), (1.2, 1.2, 1.2))])},
        "FireFlame": power_effect("FireFlame", "flame", (1, 0.45, 0.05), damage=10.0,
                                  interval=0.4, life=2.0, size=(2.0, 2.0, 5.0)),
        "MagicSpell": power_effect("MagicSpell", "spell", (0.7, 0.3, 1), damage=15.0,
                                   interval=0.5, life=1.5, size=(8.0, 3.0, 8.0), ahead=0.0),
        # The snow spray puts out the burning bus: its particles hit what they reach.
        "SnowSpray": power_effect("SnowSpray", "snow_spray", (0.85, 0.95, 1), damage=5.0,
                                  interval=0.5, life=0.0, size=(2.0, 2.0, 6.0), collides=True),
        # A damage number over whatever a missile hit; it faces the camera. The hit points
        # write the number into the popup's first child.
        "DamagePopup": {"root": obj(
            "popup", name="DamagePopup",
            comps=[comp("FaceCamera"), comp("DestroyByTime", time=1.0)],
            children=[obj("popupText", name="Text",
                          comps=[comp("TextMesh", text="-10", characterSize=0.2, fontSize=48,
                                      color=color((1, 0.2, 0.2)), anchor="MiddleCenter")])])},
    }


def templates_actors():
    """Soldiers, tanks, civilians, police and pickups."""
    t = {}
    # A soldier: the character package's enemy with the game's health glue. Its body is a
    # trigger, so every missile (tag "Missile") that reaches it costs it 3 health.
    t["Soldier"] = {"root": obj(
        "soldier", name="Soldier", tag="Enemy", layer="Enemy",
        comps=[comp("EnemyAI", currentHealth=3.0, maxHealth=3, fillHealthOnStart=True,
                    perceptionRadius=20.0, attackReach=1.6, attackDamage=2,
                    attackCooldown=1.5, chaseSpeed=2.5, patrolSpeed=1.2),
               comp("CapsuleCollider", isTrigger=True, radius=0.6, height=1.9, center=[0.0, 0.0, 0.0]),
               comp("Rigidbody", mass=70.0, useGravity=False, isKinematic=True),
               comp("dec_health"),
               animator(ENEMY_STATES, "Idle"),
               comp("destroy_enemy", deadParticles=tpl("EnemyRemains")),
               comp("Bonus_for_Player", bonus_thing=tpl("CoinBonus")),
               mesh("Capsule", (0.75, 0.15, 0.15), (0.8, 1.8, 0.8))],
    )}
    # A heavy soldier of the later levels: more health, harder blows.
    t["HeavySoldier"] = {"root": instance(
        "heavy", "Soldier", name="HeavySoldier",
        overrides={"soldier": {"components": {"EnemyAI": {"currentHealth": 9.0, "maxHealth": 9,
                                                           "attackDamage": 4}}}})}
    # A tank: hunted by missiles through its hit points, drives between "PathPoint"s.
    t["Tank"] = {"root": obj(
        "tank", name="Tank", tag="Enemy", layer="Enemy",
        comps=[comp("TankEnemy", speed=3.0, explotionPrefabs=tpl("BigExplosion")),
               comp("HitPoint", MaxHitPoint=40.0, CurrentPoint=40.0, PopUpPrefab=tpl("DamagePopup"),
                    PointBars=ref("bars"), CurrentHitPoint=ref("barFill")),
               comp("NavMeshAgent", speed=3.0, acceleration=8.0, angularSpeed=120.0,
                    stoppingDistance=0.5, radius=1.5, avoidancePriority=40),
               comp("BoxCollider", size=[3.0, 1.6, 4.5], center=[0.0, 0.8, 0.0]),
               mesh("Box", (0.3, 0.4, 0.2), (3, 1.6, 4.5), (0, 0.8, 0))],
        children=[
            obj("turret", name="TankTurret", pos=(0, 1.9, 0),
                comps=[mesh("Cylinder", (0.25, 0.33, 0.18), (1.8, 0.7, 1.8))],
                children=[obj("barrel", name="Barrel", pos=(0, 0, 1.8),
                              comps=[mesh("Cylinder", (0.2, 0.2, 0.2), (0.3, 2.0, 0.3))])]),
            obj("bars", name="HitPointBar", pos=(0, 3.2, 0),
                children=[obj("barFill", name="BarFill",
                              comps=[comp("Image", color=color((0.9, 0.1, 0.1)), fillAmount=1.0,
                                          fillMethod="Horizontal"),
                                     comp("FaceCamera")])])])}
    # A civilian walking a line of waypoints; the spawner hands it the line.
    t["Civilian"] = {"root": obj(
        "civilian", name="Civilian", tag="Untagged", layer="Civilian",
        comps=[comp("CivillianController"),
               comp("NavMeshAgent", speed=1.4, acceleration=4.0, angularSpeed=180.0,
                    stoppingDistance=0.2, radius=0.4, avoidancePriority=60),
               comp("CapsuleCollider", isTrigger=True, radius=0.4, height=1.7,
                    center=[0.0, 0.85, 0.0]),
               comp("Rigidbody", mass=60.0, useGravity=False, isKinematic=True),
               animator([("Walk", 1.0, True), ("idleDie2", 1.5, False), ("Idle", 1.0, True)],
                        "Walk"),
               mesh("Capsule", (0.95, 0.8, 0.55), (0.7, 1.7, 0.7), (0, 0.85, 0))])}
    # A police officer who fires once; police lower the mission points when hurt.
    t["PoliceOfficer"] = {"root": obj(
        "police", name="PoliceOfficer", tag="Enemy", layer="Enemy",
        comps=[comp("EnemyAI", currentHealth=3.0, maxHealth=3, fillHealthOnStart=True,
                    perceptionRadius=10.0, attackReach=1.5, attackDamage=1, attackCooldown=2.0),
               comp("PoliceShooting", shootPoint=ref("gun"), bulletPrefab=tpl("PoliceBullet"),
                    muzzalFlash=tpl("MuzzleFlash"), isStand=True),
               comp("AudioSource", clip="gunshot", volume=0.8, playOnAwake=False),
               comp("CapsuleCollider", isTrigger=True, radius=0.6, height=1.9),
               comp("dec_health"),
               animator([("Idle", 1.0, True), ("Stand", 1.0, True), ("Crouch", 1.0, True),
                         ("Walk", 1.0, True), ("Run", 0.8, True), ("Attack", 0.8, False),
                         ("Shoot", 0.5, False), ("Die", 1.5, False)], "Stand"),
               comp("destroy_enemy", deadParticles=tpl("EnemyRemains")),
               mesh("Capsule", (0.1, 0.2, 0.6), (0.8, 1.8, 0.8))],
        children=[obj("gun", name="Gun", pos=(0.3, 0.4, 0.5))])}
    # An injured survivor who runs off once the player reaches them.
    t["Survivor"] = {"root": obj(
        "survivor", name="Survivor",
        comps=[comp("SurvivalPeople", isStandInjured=True, escapePoint=ref("escape")),
               comp("NavMeshAgent", speed=2.5, acceleration=6.0, angularSpeed=180.0,
                    stoppingDistance=0.5, radius=0.4, avoidancePriority=70),
               comp("SphereCollider", isTrigger=True, radius=2.0),
               animator([("StandInjured", 1.0, True), ("KneeInjured", 1.0, True),
                         ("Meditate", 1.0, True), ("Run", 0.8, True)], "StandInjured"),
               mesh("Capsule", (0.9, 0.9, 0.3), (0.7, 1.7, 0.7), (0, 0.85, 0))],
        # Where the survivor runs to; the placing scene moves it (or points elsewhere).
        children=[obj("escape", name="EscapePoint", pos=(0, 0, -15))])}
    # Pickups.
    t["CoinBonus"] = {"root": obj(
        "coin", name="CoinBonus", tag="Bonus",
        comps=[comp("SphereCollider", isTrigger=True, radius=0.8),
               comp("ObjectRotator", rate=[0.0, 90.0, 0.0]),
               mesh("Cylinder", (1, 0.85, 0.1), (0.8, 0.1, 0.8))])}
    t["HealthPack"] = {"root": obj(
        "health", name="HealthPack",
        comps=[comp("vHealthItem", value=40.0, tagFilter="Player"),
               comp("AudioSource", clip="heal", volume=1.0, playOnAwake=False),
               comp("BoxCollider", isTrigger=True, size=[1.0, 1.0, 1.0]),
               mesh("Box", (0.2, 0.9, 0.3), (0.7, 0.7, 0.7))])}
    t["RecoverHealth"] = {"root": obj(
        "recover", name="RecoverHealth",
        comps=[comp("Recover_Health"), comp("SphereCollider", isTrigger=True, radius=0.7),
               mesh("Sphere", (0.3, 1, 0.5), (0.7, 0.7, 0.7))])}
    return t


# The five weapon kinds, numbered 1 to 5 in this order: the pickup templates (created again when
# a weapon is put down) and the models in the robots' hands.
WEAPONS = [("Sword", (0.8, 0.8, 0.9)), ("Hammer", (0.5, 0.35, 0.2)), ("Axe", (0.7, 0.2, 0.2)),
           ("Bat", (0.85, 0.7, 0.45)), ("Pole", (0.4, 0.4, 0.45))]

# Power pickups in the city: (kind, the HUD button it reveals, position).
POWERS = [("FireBallPower", "Power1_Btn", (-4, 1, 12)), ("FireFlamePower", "FireFlame_Btn", (0, 1, 12)),
          ("LightPower", "MegicSpell_Btn", (4, 1, 12))]


def templates_pickups():
    t = {}
    for n, (name, c) in enumerate(WEAPONS, start=1):
        t["Weapon_" + name] = {"root": obj(
            "weapon", name=name, tag="Weapon",
            comps=[comp("Weapon_Number", Number=n),
                   comp("BoxCollider", isTrigger=True, size=[0.8, 1.6, 0.8]),
                   comp("ObjectRotator", rate=[0.0, 60.0, 0.0]),
                   mesh("Box", c, (0.3, 1.4, 0.3))])}
    return t


# The pickable cars' colours, car numbers 1 to 7.
THROWN_CAR_COLORS = [(0.7, 0.4, 0.8), (0.9, 0.9, 0.9), (0.2, 0.7, 0.7), (0.8, 0.2, 0.3),
                     (0.3, 0.3, 0.3), (0.9, 0.6, 0.1), (0.4, 0.6, 0.2)]


def templates_cars():
    t = {}
    # A traffic car of the traffic package: driven along its lane; a missile wrecks it. The
    # wrecking trigger is a child of the car, which it hides (and a police car's trigger
    # carries the car's tag: it is the trigger's own tag that decides the fine).
    for name, c, police in [("TrafficCar", (0.85, 0.85, 0.2), False),
                            ("TrafficCarBlue", (0.2, 0.3, 0.85), False),
                            ("PoliceCar", (0.1, 0.1, 0.5), True)]:
        tag = "PoliceCar" if police else "Untagged"
        t[name] = {"root": obj(
            "car", name=name, tag=tag, layer="Vehicle",
            comps=[comp("TrafficCar", speed=8.0), mesh("Box", c, (2, 1.4, 4.2), (0, 0.7, 0))],
            children=[obj("hitZone", name="HitZone", tag=tag, layer="Vehicle",
                          comps=[comp("DestroyTraficCars", spwanCar=tpl("CarWreck"),
                                      blastPrticles=tpl("BigExplosion")),
                                 comp("BoxCollider", isTrigger=True, size=[2.0, 1.5, 4.2],
                                      center=[0.0, 0.75, 0.0])])])}
    t["CarWreck"] = {"root": obj(
        "wreck", name="CarWreck",
        comps=[comp("DestroyByTime", time=4.0), mesh("Box", (0.15, 0.12, 0.1), (2, 0.9, 4), (0, 0.45, 0))])}
    # A parked car: a prop that a missile or a hard ram knocks loose.
    t["ParkedCar"] = {"root": obj(
        "parked", name="ParkedCar", layer="Vehicle",
        comps=[comp("DestroyProps", particles=tpl("DebrisPuff"), audioS=ref("parkedCrash")),
               comp("Rigidbody", mass=900.0, isKinematic=True),
               comp("BoxCollider", size=[2.0, 1.4, 4.2], center=[0.0, 0.7, 0.0]),
               mesh("Box", (0.6, 0.1, 0.1), (2, 1.4, 4.2), (0, 0.7, 0))],
        children=[audio("parkedCrash", "crash", name="CrashSound")])}
    # The copies of the pickable cars that the robot throws, one per car number.
    for n, c in enumerate(THROWN_CAR_COLORS, start=1):
        t["ThrownCar%d" % n] = {"root": obj(
            "thrown", name="ThrownCar%d" % n, tag="Missile", layer="Vehicle",
            comps=[comp("Rigidbody", mass=5.0, useGravity=False, isKinematic=True),
                   comp("BoxCollider", size=[2.0, 1.4, 4.0], center=[0.0, 0.7, 0.0]),
                   mesh("Box", c, (2, 1.4, 4), (0, 0.7, 0))])}
    return t


def templates_props():
    t = {}
    for name, shape, c, size in [("Bin", "Cylinder", (0.2, 0.4, 0.2), (0.7, 1.0, 0.7)),
                                 ("Crate", "Box", (0.6, 0.45, 0.25), (1.0, 1.0, 1.0)),
                                 ("Barrier", "Box", (0.95, 0.5, 0.1), (2.0, 1.0, 0.4))]:
        t[name] = {"root": obj(
            "prop", name=name,
            comps=[comp("DestroyProps", particles=tpl("DebrisPuff"), audioS=ref("propSound")),
                   comp("Rigidbody", mass=20.0, isKinematic=True),
                   comp("BoxCollider", size=vec(size), center=[0.0, size[1] / 2, 0.0]),
                   mesh(shape, c, size, (0, size[1] / 2, 0))],
            children=[audio("propSound", "crash", name="CrashSound")])}
    # Debris that a blast leaves in place of a blown-up object.
    t["Debris"] = {"root": obj(
        "debris", name="Debris",
        comps=[comp("DestroyByTime", time=5.0), mesh("Box", (0.3, 0.28, 0.25), (1.5, 0.4, 1.5))])}
    t["Building"] = {"root": obj(
        "building", name="Building",
        comps=[comp("BoxCollider", size=[14.0, 1.0, 14.0], navArea="Obstacle"),
               mesh("Box", (0.55, 0.55, 0.6), (14, 1, 14))])}
    return t


# --------------------------------------------------------------------------------------------
# Shared scene objects
# --------------------------------------------------------------------------------------------


def ad_objects():
    """The two ad objects every menu and gameplay scene has; a copy that a later scene brings
    along destroys itself in favour of the launch scene's survivor."""
    return [
        obj("adsManager", name="AdsManager", tag="AdsManager",
            comps=[comp("Dontdestroyonload_One"), comp("InterstitialAds"), comp("RewardedVideo"),
                   comp("InterstitialRewarded"), comp("videoAdManager")]),
        obj("bigBannerAd", name="BigBannerAd", tag="BigBannerAd",
            comps=[comp("Dontdestroyonload_One"), comp("BigBannerAd")]),
    ]


def music_object():
    return obj("music", name="Music", tag="Music",
               comps=[comp("Dontdestroyonload_sound"),
                      comp("AudioSource", clip="menu_music", volume=0.5, loop=True,
                           playOnAwake=True)])


def scene_camera(oid="mainCamera", pos=(0, 3, -8), rot=(10, 0, 0), name="Main Camera"):
    return obj(oid, name=name, tag="MainCamera", pos=pos, rot=rot,
               comps=[comp("Camera", fieldOfView=60.0, nearClipPlane=0.3, farClipPlane=1000.0)])


def ground(oid="ground", size=400.0, c=(0.3, 0.32, 0.3)):
    return obj(oid, name="Ground", layer="Ground", pos=(0, -0.5, 0),
               comps=[comp("BoxCollider", size=[size, 1.0, size], navArea="Walkable"),
                      mesh("Box", c, (size, 1, size))])


def robot_model(oid, robot, pos=(0, 0, 0), rot=(0, 180, 0), extra=None, children=None,
                active=None, name=None, tag=None, layer=None):
    comps = [mesh("Capsule", robot["color"], (1.0, 2.2, 1.0), (0, 1.1, 0)),
             animator(ROBOT_STATES, "Idle")] + (extra or [])
    return obj(oid, name=name or robot["key"], tag=tag, layer=layer, active=active, pos=pos,
               rot=rot, comps=comps, children=children)


def bike_model(oid, robot, pos, name, extra=None, children=None, active=None, tag=None,
               layer=None, rot=None):
    c = robot["color"]
    return obj(oid, name=name, tag=tag, layer=layer, active=active, pos=pos, rot=rot,
               comps=[mesh("Box", (c[0] * 0.7, c[1] * 0.7, c[2] * 0.7), (0.6, 1.0, 2.0),
                           (0, 0.5, 0))] + (extra or []), children=children)


def ufo_model(oid, robot, pos, name, extra=None, children=None, active=None, tag=None,
              layer=None, rot=None):
    return obj(oid, name=name, tag=tag, layer=layer, active=active, pos=pos, rot=rot,
               comps=[mesh("Cylinder", robot["color"], (3.0, 0.6, 3.0))] + (extra or []),
               children=children)


# --------------------------------------------------------------------------------------------
# Scenes
# --------------------------------------------------------------------------------------------


def scene_launch():
    """Build index 0: the splash, the persistent ad objects and music, the ad SDK start-up."""
    return {"objects": [
        scene_camera(pos=(0, 1, -10), rot=(0, 0, 0)),
        canvas("splash", [
            panel("splashBg", c=(0.02, 0.03, 0.08), alpha=1.0, name="Background", children=[
                text("title", "ROBOT CITY", rect(0, -60, 900, 140), size=96, name="Title"),
                text("subtitle", "Transform. Fight. Save the city.", rect(0, 60, 900, 60),
                     size=32, name="Subtitle")])], name="Splash"),
        obj("startup", name="Startup",
            comps=[comp("StartInitilaze"), comp("SplashScreen", nextScene="MainMenu", seconds=2.0)]),
        music_object(),
    ] + ad_objects()}


def scene_main_menu():
    menu_buttons = [
        button("playBtn", "PLAY", rect(0, 40, 320, 90), [bind("handling", "Handling", "play")],
               name="Play_Btn", c=(0.1, 0.6, 0.2)),
        button("rateBtn", "RATE", rect(-420, 260, 160, 60),
               [bind("handling", "Handling", "rate_yes")], name="Rate_Btn"),
        button("moreBtn", "MORE GAMES", rect(-240, 260, 180, 60),
               [bind("handling", "Handling", "moreapps")], name="More_Btn"),
        button("shareBtn", "SHARE", rect(-60, 260, 160, 60),
               [bind("handling", "Handling", "share")], name="Share_Btn"),
        button("videoBtn", "FREE COINS", rect(120, 260, 180, 60),
               [bind("handling", "Handling", "WatchVideoYes")], name="Video_Btn",
               c=(0.8, 0.6, 0.1)),
        button("exitBtn", "EXIT", rect(560, -300, 120, 60),
               [bind("handling", "Handling", "exit_yes")], name="Exit_Btn", c=(0.7, 0.15, 0.15)),
        button("volumeBtn", "SOUND", rect(560, 260, 120, 60),
               [bind("handling", "Handling", "VolumeHandler")], name="Volume_Btn", children=[
                   image("volumeOn", rect(0, -50, 40, 40), sprite="sound_on", name="VolumeOn"),
                   image("volumeOff", rect(0, -50, 40, 40), sprite="sound_off", name="VolumeOff",
                         active=False)]),
        button("siteBtn", "WEBSITE", rect(380, 260, 160, 60),
               [bind("siteBtn", "GotoUrl", "GoTuUrl", "https://robotcity.example.com")],
               name="Website_Btn", extra=[comp("GotoUrl")]),
        button("toastBtn", "?", rect(600, -220, 60, 60),
               [bind("toastBtn", "ToastExample", "Toast")], name="Toast_Btn",
               extra=[comp("ToastExample")]),
    ]
    offers = [button("offer%d" % i, "GAME %d" % i, rect(0, 0, 200, 120),
                     [bind("offersPanel", "OffersPanleController", "Linked_Game_%d" % i)],
                     name="Offer%d" % i, active=(i == 1), c=(0.5, 0.2, 0.6))
              for i in range(1, 9)]
    promos = [button("promo%d" % i, "TRY %d" % i, rect(0, 0, 140, 140),
                     [bind("promoPanel", "Promotional_Icons", "Linked_Game_%d" % i)],
                     name="Promo%d" % i, c=(0.2, 0.5, 0.6))
              for i in range(1, 4)]
    models = [robot_model("menuRobot%d" % i, r, pos=(0, 0, 0), active=False, name=r["label"])
              for i, r in enumerate(ROBOTS)]
    return {"objects": [
        scene_camera(pos=(0, 1.5, -6), rot=(5, 0, 0)),
        ground(size=40.0, c=(0.15, 0.15, 0.2)),
        obj("display", name="RobotDisplay", pos=(2.5, 0, 0),
            comps=[comp("MianMenuRobotController", playerIndex=0,
                        _player=[ref("menuRobot%d" % i) for i in range(len(ROBOTS))])],
            children=models),
        canvas("ui", [
            obj("handling", name="MenuHandler", layer="UI",
                comps=[comp("Handling", Score=ref("coins"), Menu_pnl=ref("menuPanel"),
                            Loading_pnl=ref("loadingPanel"), loading_bar=ref("menuBar"),
                            VolumeOn=ref("volumeOn"), VolumeOff=ref("volumeOff"))]),
            panel("menuPanel", name="Menu", active=False, alpha=0.0, children=[
                text("menuTitle", "ROBOT CITY", rect(0, -220, 800, 120), size=80, name="Title"),
                text("coins", "0", rect(480, -300, 200, 50), size=32, name="Coins"),
            ] + menu_buttons + [
                panel("offersPanel", name="Offers", layout=rect(-500, 0, 220, 140), alpha=0.3,
                      children=offers,
                      extra=[comp("OffersPanleController", offer_btn=[ref("offer%d" % i) for i in range(1, 9)])],
                      ),
                panel("promoPanel", name="Promotion", layout=rect(500, 0, 160, 160), alpha=0.3,
                      children=promos,
                      extra=[comp("Promotional_Icons",
                                  icon_For_Promotion=[ref("promo%d" % i) for i in range(1, 4)])]),
                panel("adDemo", name="AdDemo", active=False, layout=rect(0, 150, 600, 80),
                      extra=[comp("DemoScript")], children=[
                          button("demo%d" % i, label, rect(-240 + 120 * i, 0, 110, 60),
                                 [bind("adDemo", "DemoScript", h)], name=label)
                          for i, (label, h) in enumerate([
                              ("Interstitial", "CallInterstitialAd"), ("Rewarded", "CallRewardedAd"),
                              ("RewardedInt", "CallRewardedInterstitialAd"), ("Video", "CallVideoAd"),
                              ("Third", "CallThirdNetworkAds")])]),
            ]),
            panel("loadingPanel", name="Loading", children=[
                text("loadingText", "Loading...", rect(0, 180, 600, 60), size=36, name="Label"),
                image("menuBarBack", rect(0, 250, 800, 30), c=(0.2, 0.2, 0.2), name="BarBack"),
                bar("menuBar", rect(0, 250, 800, 30), name="Bar"),
            ]),
        ], name="Canvas"),
        obj("banner", name="BannerAd", comps=[comp("BannerAd")]),
    ] + ad_objects()}


def scene_inapp():
    entries, forms = [], []
    for i, r in enumerate(ROBOTS):
        forms.append(robot_model(
            "model%d" % i, r, pos=(0, 0, 0), active=(i == 0),
            extra=[comp("InAppRobot_Controller", _player=r["anim"],
                        power_particel=ref("power%d" % i), robotActive_Sound=ref("robotSound%d" % i)),
                   comp("CapsuleCollider", radius=0.5, height=2.2, center=[0.0, 1.1, 0.0])],
            children=[particles("power%d" % i, name="PowerParticles", pos=(0, 1, 0)),
                      audio("robotSound%d" % i, "robot_active", name="RobotSound")]))
        forms.append(bike_model(
            "bike%d" % i, r, pos=(-3, 0, 1), name=r["label"] + "_Bike", tag="Bike",
            active=(i == 0), rot=(0, 150, 0),
            extra=[comp("BoxCollider", size=[0.8, 1.2, 2.2], center=[0.0, 0.6, 0.0])],
            children=[particles("bikeFx%d" % i, name="Exhaust")]))
        forms.append(ufo_model(
            "ufo%d" % i, r, pos=(3, 2.5, 1), name=r["label"] + "_UFO", tag="UFO",
            active=(i == 0),
            extra=[comp("BoxCollider", size=[3.0, 0.8, 3.0]),
                   animator([("Idle", 1.0, True), ("InAppUFO_Anim", 1.5, False)], "Idle")],
            children=[particles("ufoFx%d" % i, name="Glow")]))
        entries.append({"name": r["label"], "playerObject": ref("model%d" % i),
                        "playerUFO": ref("ufo%d" % i), "playerBike": ref("bike%d" % i),
                        "price": r["price"], "PunchPower": r["punch"], "SEffectPower": r["effect"],
                        "Damage": r["damage"]})

    def shop(handler):
        return [bind("shop", "inappurchase", handler)]

    return {"objects": [
        scene_camera(pos=(0, 2, -7), rot=(8, 0, 0)),
        ground(size=40.0, c=(0.2, 0.2, 0.25)),
        obj("stand", name="Stand", children=forms),
        audio("showroomMusic", "showroom_music", 0.5, loop=True, awake=True, name="ShowroomMusic"),
        audio("click", "click", name="ClickSound"),
        audio("bikeSound", "bike_engine", name="BikeSound"),
        audio("ufoSound", "ufo_hum", name="UFOSound"),
        obj("shop", name="Shop", comps=[comp(
            "inappurchase", playerIndex=0, _Player=entries, buy_btn=ref("buyBtn"),
            play=ref("playBtn"), locked=ref("lockedMark"), watchVideo_pnl=ref("videoPanel"),
            score_txt=ref("coins"), price_txt=ref("price"), punchPower_img=ref("punchBar"),
            SEffectPower_img=ref("effectBar"), Damage_img=ref("damageBar"),
            musicManager=ref("showroomMusic"), clickManager=ref("click"), soundClick="click",
            volumeBtn=ref("volumeBtn"), volumeSprite=["sound_off", "sound_on"],
            bike_AS=ref("bikeSound"), UFO_AS=ref("ufoSound"), loading_pnl=ref("loadingPanel"),
            loading_bar=ref("loadBar"))]),
        canvas("ui", [
            text("coins", "$: 0", rect(480, -320, 260, 50), size=32, name="Coins"),
            text("price", "", rect(0, 200, 400, 50), size=36, name="Price"),
            image("lockedMark", rect(0, -120, 120, 120), sprite="lock", name="Locked",
                  active=False),
            text("punchLabel", "PUNCH", rect(-520, -180, 160, 30), size=20, name="PunchLabel"),
            bar("punchBar", rect(-520, -150, 200, 20), name="PunchBar"),
            text("effectLabel", "POWER", rect(-520, -110, 160, 30), size=20, name="PowerLabel"),
            bar("effectBar", rect(-520, -80, 200, 20), name="PowerBar"),
            text("damageLabel", "DAMAGE", rect(-520, -40, 160, 30), size=20, name="DamageLabel"),
            bar("damageBar", rect(-520, -10, 200, 20), name="DamageBar"),
            button("nextBtn", ">", rect(560, 120, 90, 90), shop("next"), name="Next_Btn"),
            button("backBtn", "<", rect(-560, 120, 90, 90), shop("Bck"), name="Back_Btn"),
            button("buyBtn", "BUY", rect(0, 280, 240, 80), shop("BuyYes"), name="Buy_Btn",
                   active=False, c=(0.8, 0.6, 0.1)),
            button("playBtn", "PLAY", rect(0, 280, 240, 80), shop("Play"), name="Play_Btn",
                   c=(0.1, 0.6, 0.2)),
            button("homeBtn", "HOME", rect(-560, -320, 120, 50), shop("MainMenu"),
                   name="Home_Btn"),
            button("volumeBtn", "SOUND", rect(-420, -320, 120, 50), shop("Volume"),
                   name="Volume_Btn"),
            button("rateBtn", "RATE", rect(-280, -320, 120, 50), shop("RateUs"), name="Rate_Btn"),
            button("moreBtn", "MORE", rect(-140, -320, 120, 50), shop("MoreGames"),
                   name="More_Btn"),
            button("exitBtn", "EXIT", rect(580, -250, 100, 50), shop("ExitGame"),
                   name="Exit_Btn", c=(0.7, 0.15, 0.15)),
            panel("videoPanel", name="WatchVideo", active=False, layout=rect(0, 0, 600, 300),
                  children=[
                      text("videoText", "Not enough coins. Watch a video for free coins?",
                           rect(0, -60, 560, 100), size=26, name="Message"),
                      button("videoYes", "WATCH", rect(0, 80, 200, 70), shop("WatchVideoYes"),
                             name="Yes_Btn", c=(0.8, 0.6, 0.1))]),
            panel("loadingPanel", name="Loading", active=False, children=[
                text("loadingText", "Loading...", rect(0, 180, 600, 60), size=36, name="Label"),
                bar("loadBar", rect(0, 250, 800, 30), name="Bar")]),
        ], name="Canvas"),
    ] + ad_objects()}


def scene_level_selection():
    icons = []
    for n in range(1, len(LEVELS) + 1):
        col, row = (n - 1) % 5, (n - 1) // 5
        icons.append(obj(
            "level%d" % n, name="Level%d" % n, layer="UI",
            comps=[rect(-400 + 200 * col, -80 + 200 * row, 150, 150),
                   comp("Image", color=color((0.2, 0.35, 0.7))),
                   comp("Button", onClick=[bind("levels", "LevelManager", "MadClick", n)]),
                   animator([("Pulse", 1.0, True)], "Pulse", enabled=False)],
            children=[text("levelNo%d" % n, str(n), fill(), size=48, name="Number"),
                      image("lock%d" % n, fill(), c=(0.1, 0.1, 0.1), sprite="lock",
                            name="Lock")]))
    return {"objects": [
        scene_camera(),
        canvas("ui", [
            obj("levels", name="LevelManager", layer="UI",
                comps=[comp("LevelManager", MadIcons=[ref("level%d" % n) for n in range(1, len(LEVELS) + 1)],
                            SceneToNavigate="Loading", needHighPowerRobot_pnl=ref("powerPanel"))]),
            text("title", "SELECT LEVEL", rect(0, -290, 700, 80), size=56, name="Title"),
            panel("grid", name="Levels", alpha=0.0, children=icons),
            button("backBtn", "BACK", rect(-540, 300, 160, 60),
                   [bind("levels", "LevelManager", "Back")], name="Back_Btn"),
            button("resetBtn", "RESET", rect(540, 300, 160, 60),
                   [bind("levels", "LevelManager", "Reset")], name="Reset_Btn",
                   c=(0.7, 0.15, 0.15)),
            panel("powerPanel", name="NeedPower", layout=rect(0, 0, 600, 200), children=[
                text("powerText", "This level needs a stronger robot.", fill(), size=28,
                     name="Message")]),
        ], name="Canvas"),
    ] + ad_objects()}


def scene_loading():
    return {"objects": [
        scene_camera(),
        canvas("ui", [
            obj("loader", name="Loader", layer="UI",
                comps=[comp("loading_handler", TutorialWindow=ref("tutorialWindow"),
                            loading_bar=ref("loadBar"))]),
            text("tip", "Tip: turn into a bike to cross the city fast.", rect(0, 120, 900, 50),
                 size=28, name="Tip"),
            image("loadBack", rect(0, 250, 800, 30), c=(0.2, 0.2, 0.2), name="BarBack"),
            bar("loadBar", rect(0, 250, 800, 30), name="Bar"),
            panel("tutorialWindow", name="Tutorial", layout=rect(0, 0, 700, 360), children=[
                text("tutorialText", "Watch how the robot arrives in the city?",
                     rect(0, -100, 640, 100), size=30, name="Message"),
                obj("choices", name="Choices", layer="UI", comps=[fill()],
                    children=[
                        button("skipBtn", "SKIP", rect(-150, 100, 220, 80),
                               [bind("loader", "loading_handler", "SkipButton")], name="Skip_Btn"),
                        button("introBtn", "WATCH", rect(150, 100, 220, 80),
                               [bind("tutorialWindow", "Wellcome", "StartButton")],
                               name="Watch_Btn", c=(0.1, 0.6, 0.2))]),
            ], extra=[comp("Wellcome", panel=ref("choices"), SpawnButtons=ref("introLoading"),
                           MissileButtons=ref("introText"))]),
            text("introText", "The helicopter is on its way...", rect(0, 180, 700, 50), size=28,
                 name="IntroText", active=False),
            panel("introLoading", name="IntroLoading", active=False,
                  layout=rect(0, 250, 820, 50), alpha=0.5,
                  extra=[comp("LoadingTutorial", loading_bar=ref("introBar"))],
                  children=[bar("introBar", rect(0, 0, 800, 30), c=(0.2, 0.8, 0.3), name="Bar")]),
        ], name="Canvas"),
    ] + ad_objects()}


def scene_tutorial():
    players = []
    for i, r in enumerate(ROBOTS):
        players.append(robot_model(
            "cutRobot%d" % i, r, pos=(0, 0, 0), name=r["label"],
            extra=[comp("Rigidbody", mass=200.0, useGravity=False),
                   comp("CapsuleCollider", radius=0.5, height=2.2, center=[0.0, 1.1, 0.0])],
            children=[particles("cutRobotFx%d" % i, name="Thrusters", looping=True, awake=True)]))
    sets, entries = [], []
    for i, c in enumerate(CUT_SCENES):
        hx, hy, hz = c["heli"]
        views = [(hx * 0.5, 12, hz - 25), (0, 6, -20), (12, 4, -12)]
        kids = [obj("heliStart%d" % i, name="HeliStart", pos=c["heli"], rot=(0, 0, 0)),
                obj("heliDrop%d" % i, name="HeliDrop", pos=c["drop"])]
        for k, v in enumerate(views):
            kids.append(obj("view%d_%d" % (i, k), name="View%d" % (k + 1), pos=v, rot=(15, -20 * k, 0)))
        for k in range(4):
            kids.append(obj("set%d_%d" % (i, k), name="Block%d" % (k + 1),
                            pos=(-30 + 20 * k, 0, 25 + 5 * (k % 2)),
                            comps=[mesh("Box", c["color"], (12, 10 + 6 * k, 12), (0, 5 + 3 * k, 0))]))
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
            comps=[mesh("Box", (0.25, 0.3, 0.25), (3, 2.5, 7)),
                   comp("AudioSource", clip="helicopter", volume=0.7, loop=True, playOnAwake=True)],
            children=[obj("rotor", name="Rotor", pos=(0, 1.6, 0),
                          comps=[comp("ObjectRotator", rate=[0.0, 720.0, 0.0]),
                                 mesh("Box", (0.1, 0.1, 0.1), (9, 0.1, 0.4))]),
                      obj("hook", name="Hook", pos=(0, -2.5, 0), children=players)]),
        obj("cutScene", name="CutScene",
            comps=[comp("CutSceneTutorial", players=[ref("cutRobot%d" % i) for i in range(len(ROBOTS))],
                        _tutorial=entries, camera=ref("cutCamera"), helicpoter=ref("helicopter"))]),
    ] + sets}


# --------------------------------------------------------------------------------------------
# The gameplay scene
# --------------------------------------------------------------------------------------------


def hud_button(oid, label, x, y, clicks, w=120, h=70, active=None, tag=None, c=(0.15, 0.45, 0.85),
               extra=None):
    return button(oid, label, rect(x, y, w, h), clicks, name=oid, active=active, tag=tag, c=c,
                  extra=extra)


def game(handler):
    return [bind("GameManager", "vGameController", handler)]


def forms(handler):
    return [bind("FormController", "Transformation", handler)]


def on_robots(component, handler):
    """A button of the robot form: only the robot in play is active, the rest ignore it."""
    return [bind("PlayerRobot%d" % i, component, handler) for i in range(len(ROBOTS))]


# A drive stick also feeds the standard axes the bike and car controllers read.
DRIVE_AXES = {"horizontalAxis": "Horizontal", "verticalAxis": "Vertical"}


def joystick(oid, tag, x, y, size=180, axes=None):
    return obj(oid, name=oid, tag=tag, layer="UI",
               comps=[rect(x, y, size, size), comp("Image", color=color((1, 1, 1), 0.25)),
                      comp("Joystick", radius=float(size / 2), deadZone=0.1,
                           handle=ref(oid + "_handle"), **(axes or {}))],
               children=[obj(oid + "_handle", name="Handle", layer="UI",
                             comps=[rect(0, 0, size / 3, size / 3),
                                    comp("Image", color=color((1, 1, 1), 0.6))])])


# The player's launcher: its missile kinds, by the slot a button passes.
LAUNCHER_MISSILES = ["PlayerMissile", "JavelinMissile", "AirToAirMissile", "ClusterMissile", "BikeBall"]
SLOT_MISSILE, SLOT_JAVELIN, SLOT_AIR, SLOT_CLUSTER, SLOT_BIKE_BALL = range(5)


def launcher(slot):
    return [bind("PlayerGuns", "c_MissileLauncher", "ShootTorret", slot)]


def power_button(oid, label, x, y, clicks):
    return button(oid, label, rect(x, y, 120, 70), clicks, name=oid, active=False,
                  c=(0.85, 0.35, 0.1), image_fields={"fillAmount": 1.0, "fillMethod": "Radial360"})


def anchor_to_edges(node, in_fill=True):
    """Pins the HUD's side and corner controls to the screen's edges, so that on a screen
    wider or taller than 16:9 they stay under the thumbs instead of in a centred 16:9 band.
    Only elements laid out in a full-screen container move; at 1280 x 720 nothing does."""
    for child in node.get("children", []):
        layout = next((c for c in child.get("components", []) if c["type"] == "RectLayout"), None)
        fills = layout is not None and layout["fields"]["anchorMin"] == xy(0, 0) and \
            layout["fields"]["anchorMax"] == xy(1, 1)
        f = layout["fields"] if layout else None
        if in_fill and f and not fills and f["anchorMin"] == xy(0.5, 0.5) and f["anchorMax"] == xy(0.5, 0.5):
            x, y = f["offset"]["x"], f["offset"]["y"]
            ax = 0.0 if x <= -300 else 1.0 if x >= 300 else 0.5
            ay = 0.0 if y <= -200 else 1.0 if y >= 150 else 0.5
            f["anchorMin"] = f["anchorMax"] = xy(ax, ay)
            f["offset"] = xy(x - (ax - 0.5) * 1280, y - (ay - 0.5) * 720)
        anchor_to_edges(child, in_fill=layout is None or fills)


def hud():
    """The gameplay HUD: every object the mission controller and the form controller name."""
    robot_controls = obj("Mobile_Buttons", layer="UI", comps=[fill()], children=[
        joystick("JoyStick1", "JoyStick1", -500, 200),
        joystick("JoyStick2", "JoyStick2", 500, 200),
        hud_button("Fire_Btn", "FIRE", 380, 60, [bind("PlayerGuns", "RobotShoot_Handling", "Shoot")],
                   tag="FireButton", c=(0.8, 0.2, 0.1)),
        hud_button("Missile_Btn", "MISSILE", 380, -20, launcher(SLOT_MISSILE), c=(0.8, 0.4, 0.1)),
        hud_button("Cluster_Btn", "CLUSTER", 380, -100, launcher(SLOT_CLUSTER), c=(0.8, 0.4, 0.1)),
        # Shown by the weapon handling while a pickup is touched / a weapon is held.
        hud_button("WeaponPick_Btn", "PICK", 200, 60, on_robots("Weapon_handling", "pick"), active=False),
        hud_button("WeaponDrop_Btn", "DROP", 200, -20, on_robots("Weapon_handling", "Drop"), active=False),
        # Shown while the robot stands by a pickable car.
        hud_button("CarPick_Btn", "GRAB", 200, -100, [bind("CarThrower", "pick_script", "pick_Car")],
                   active=False),
        # Takes the punch button's place inside the snow zone: sprays the burning bus.
        hud_button("Snow_Btn", "SNOW", 380, -180, [bind("BusPowers", "Bus_PowerHandler", "FireBall_Power")],
                   active=False, c=(0.6, 0.85, 1)),
        hud_button("Jump_Btn", "JUMP", 560, 20, on_robots("ThirdPersonController", "jump")),
        hud_button("Punch_Btn", "PUNCH", 560, -60, on_robots("MeleeManager", "attack")),
        hud_button("Bike_Btn", "BIKE", -560, -60, forms("RobotToBike")),
        hud_button("UFO_Btn", "UFO", -420, -60, forms("Robot_To_UFO")),
        panel("TurretButtons", name="TurretButtons", layout=rect(0, 300, 520, 80), alpha=0.2,
              children=[
                  hud_button("Missile1_Btn", "M1", -180, 0, [bind("turret", "Torret", "ShootTorret", 0)], w=110),
                  hud_button("Missile2_Btn", "M2", -60, 0, [bind("turret", "Torret", "ShootSideTorret", 2)], w=110),
                  hud_button("Missile3_Btn", "M3", 60, 0, [bind("turret", "Torret", "ShootUpTorret", 4)], w=110),
                  hud_button("Missile4_Btn", "M4", 180, 0,
                             [bind("turret", "Torret", "ShootSideTorretNormalBullet", 3)], w=110)]),
        hud_button("Tanks_Btn", "TANKS", -560, 20, [bind("tankSpawner", "GameController", "SpawnEnemyTank")],
                   active=False),
    ])
    bike_controls = obj("BikeCanvas", layer="UI", active=False, comps=[fill()], children=[
        obj("BikeControl", layer="UI", comps=[fill()], children=[
            joystick("BikeStick", "BikeStick", -500, 200, axes=DRIVE_AXES),
            hud_button("Robot_Btn", "ROBOT", -560, -60, forms("BikeToRobot")),
            # Clear of the sprint button and the mission's pause, which stay up on the bike.
            hud_button("BikeFire_Btn", "FIRE", 380, 60, launcher(SLOT_BIKE_BALL),
                       active=False, c=(0.8, 0.2, 0.1)),
            hud_button("BikePause_Btn", "II", 520, -250, forms("BikePause"), w=70, h=70),
            obj("BikeMiniMap", layer="UI", comps=[rect(-540, -260, 180, 180),
                                                  comp("Image", color=color((0, 0, 0), 0.5))]),
        ]),
        panel("BikePausePanel", active=False, children=[
            text("BikePausedText", "PAUSED", rect(0, -100, 400, 80), size=56),
            hud_button("BikeResume_Btn", "RESUME", 0, 40, forms("BikeResume"), w=240)]),
    ])
    jet_controls = obj("JetCanvas", layer="UI", active=False, comps=[fill()], children=[
        joystick("FlyStick", "Joystick_Fly", -500, 200),
        joystick("UpDownStick", "Joystick_UpDown", 500, 200),
        hud_button("UFORobot_Btn", "ROBOT", -560, -60, forms("UFO_To_Robot")),
        hud_button("UFOFire_Btn", "FIRE", 380, 60, launcher(SLOT_AIR), c=(0.8, 0.2, 0.1)),
    ])
    # The drive buttons, found by their tags in the first frame and hidden after it; each
    # vehicle's trigger shows its own while the robot stands by it.
    drive_buttons = obj("DriveButtons", layer="UI", comps=[fill()], children=[
        hud_button("Drive%d_Btn" % n, "DRIVE", -200, 60 - 80 * (n - 1),
                   [bind("Vehicle%d" % n, "Vehicle_Activation", "DriveButton")],
                   tag=DRIVE_TAGS[n - 1], c=(0.1, 0.6, 0.6), extra=[comp("HideAfterFirstFrame")])
        for n in range(1, len(VEHICLES) + 1)])
    # Each drivable vehicle's controls: its four guns and its twin rapid fire.
    vehicle_controls = [
        obj("CarCanvas%d" % n, layer="UI", active=False, comps=[fill()], children=[
            joystick("DriveStick%d" % n, None, -500, 200, axes=DRIVE_AXES),
            hud_button("CarGuns%d_Btn" % n, "GUNS", 380, 60,
                       [bind("DrivingVehicle%d" % n, "CarOn", "tank_shooting")], c=(0.8, 0.2, 0.1)),
            hud_button("CarRapid%d_Btn" % n, "RAPID", 520, 60,
                       [bind("DrivingVehicle%d" % n, "shoot_handling", "Shoot")], c=(0.8, 0.4, 0.1)),
            text("CarHint%d" % n, "Drive with the stick or W A S D", rect(0, 300, 400, 40), size=24)])
        for n in range(1, len(VEHICLES) + 1)]
    briefing = [r["briefing"] for r in LEVELS]
    return canvas("HUD", [
        text("Score", "0", rect(560, -320, 200, 50), size=32),
        hud_button("Pause_Btn", "II", 600, -250, game("pause"), w=70, h=70),
        # Above the punch: the lower right corner is the turn stick's.
        hud_button("Sprint_Btn", "RUN", 560, -140,
                   on_robots("ThirdPersonController", "toggleSprint")),
        # The power buttons: a radial fill shows the recharge. The fire ball shows on even
        # levels and after its pickup, the flame after its pickup, the spell on some levels.
        # A row between the sticks, just under the fire button.
        power_button("Power1_Btn", "FIREBALL", 300, 130,
                     [bind("Powers", "PowersController", "FireBall_Power"),
                      bind("Powers", "Power_Handler", "FireBall_Power")]),
        power_button("MegicSpell_Btn", "SPELL", 160, 130,
                     [bind("Powers", "PowersController", "MegicSpell_Power"),
                      bind("SpellCaster", "EffectSpawner", "Spawn")]),
        power_button("FireFlame_Btn", "FLAME", 20, 130,
                     [bind("Powers", "PowersController", "Fire_Power"),
                      bind("FlameCaster", "EffectSpawner", "Spawn")]),
        obj("Teleport_Btn", layer="UI", active=False,
            comps=[rect(0, 215, 160, 70), comp("Image", color=color((0.5, 0.2, 0.8))),
                   comp("VirtualButton", buttonName="Teleport")],
            children=[text("Teleport_label", "TELEPORT", fill(), size=24, name="Label")]),
        panel("PointPanel", layout=rect(0, -320, 300, 50), alpha=0.5, children=[
            text("MissionPoints", "0 / 0", fill(), size=28)]),
        text("KillReward", "+200", rect(0, -200, 300, 60), size=44, active=False,
             c=(1, 0.85, 0.1)),
        text("DontKillCivilian", "Don't kill civilians!", rect(0, -140, 600, 60), size=36,
             active=False, c=(1, 0.3, 0.3)),
        image("EnemyDeathIcon", rect(-200, -320, 50, 50), sprite="skull", active=False),
        image("HealthBack", rect(-440, -320, 300, 26), c=(0.2, 0.05, 0.05)),
        image("HealthFront", rect(-440, -320, 300, 26), c=(0.1, 0.85, 0.2), fillAmount=1.0,
              method="Horizontal"),
        image("RoboIcon", rect(-620, -320, 60, 60), sprite=ROBOTS[0]["key"] + "_face"),
        obj("MiniMap", layer="UI",
            comps=[rect(-540, -180, 200, 200), comp("Image", color=color((0, 0, 0), 0.5)),
                   comp("Minimap", followTag="follow_this", radius=60.0, rotateWithTarget=True)]),
        image("BikePain", fill(), c=(0.8, 0, 0), active=False),
        robot_controls, bike_controls, jet_controls, drive_buttons] + vehicle_controls + [
        panel("Instructions", children=[
            text("Briefing", "", rect(0, -60, 900, 200), size=32),
            hud_button("Continue_Btn", "CONTINUE", 0, 160, game("Continue"), w=260, h=80,
                       c=(0.1, 0.6, 0.2)),
        ], extra=[comp("MissonStatements", missionStatements=briefing, letterPause=0.03,
                       tik=ref("tick"))]),
        panel("StoryPanel", active=False, children=[
            text("StoryText", "", rect(0, -60, 900, 200), size=32),
            hud_button("Story_Btn", "CONTINUE", 0, 160, game("story_continue"), w=260, h=80,
                       c=(0.1, 0.6, 0.2)),
        ]),
        panel("CagePanel", active=False, children=[
            text("CageText", "The captive robot is free!", rect(0, -60, 900, 120), size=32),
            hud_button("Cage_Btn", "OK", 0, 120, [bind("CagePanel", "story_can_enem_contr", "story_continue")]),
        ], extra=[comp("story_can_enem_contr", story_canvas=ref("CagePanel"))]),
        panel("PauseMenu", active=False, children=[
            text("PausedText", "PAUSED", rect(0, -200, 400, 80), size=56),
            hud_button("Resume_Btn", "RESUME", 0, -60, game("resume"), w=260),
            hud_button("Restart_Btn", "RESTART", 0, 30, game("Restart"), w=260),
            hud_button("Home_Btn", "HOME", 0, 120, game("home"), w=260),
            hud_button("Rate_Btn", "RATE", -200, 220, game("Rate_now"), w=160),
            hud_button("More_Btn", "MORE", 0, 220, game("moreapps"), w=160),
            hud_button("Exit_Btn", "EXIT", 200, 220, game("exit"), w=160, c=(0.7, 0.15, 0.15)),
        ]),
        panel("Complete", active=False, children=[
            text("CompleteTitle", "MISSION COMPLETE", rect(0, -220, 900, 90), size=60,
                 active=False),
            obj("CompleteScore", layer="UI", active=False, comps=[rect(0, -110, 500, 80)],
                children=[text("Reward", "0", fill(), size=48, c=(1, 0.85, 0.1))]),
            hud_button("Next_Btn", "NEXT", 0, 20, game("Next_Level"), w=260, active=False,
                       c=(0.1, 0.6, 0.2)),
            hud_button("CompleteHome_Btn", "HOME", -300, 140, game("home"), w=200, active=False),
            hud_button("Video_Btn", "FREE COINS", 300, 140, game("WatchVideoYes"), w=200,
                       active=False, c=(0.8, 0.6, 0.1)),
        ], extra=[comp("canvas_setting", Result=ref("CompleteTitle"), score=ref("CompleteScore"),
                       B1=ref("Next_Btn"), B2=ref("CompleteHome_Btn"), B3=ref("Video_Btn"))]),
        panel("Failed", active=False, children=[
            text("FailedTitle", "MISSION FAILED", rect(0, -220, 900, 90), size=60),
            text("FailedScore", "0", rect(0, -110, 500, 80), size=48),
            hud_button("FailedRestart_Btn", "RESTART", -160, 40, game("Restart"), w=260),
            hud_button("FailedHome_Btn", "HOME", 160, 40, game("home"), w=260),
        ]),
        image("TimeUp", rect(0, -40, 500, 200), sprite="time_up", active=False),
        audio("tick", "tick", 0.5, name="Tick"),
    ], name="HUD")


def robots_for_play():
    """The four robots with their bike and UFO forms, their minimap trackers and their muzzles."""
    out, bikes, ufos = [], [], []
    for i, r in enumerate(ROBOTS):
        out.append(robot_model(
            "PlayerRobot%d" % i, r, pos=(0, 0, -40), rot=(0, 0, 0), name=r["key"], tag="Player",
            extra=[comp("HealthController", currentHealth=float(r["health"]), maxHealth=r["health"],
                        fillHealthOnStart=True),
                   comp("ThirdPersonController", moveSpeed=5.0, sprintSpeed=9.0,
                        groundMask=["Default", "Ground"], cameraPivot=ref("RobotCamera")),
                   comp("MeleeManager", fistDamage=5, fistReach=2.0, attackState="Attack"),
                   comp("CapsuleCollider", radius=0.5, height=2.2, center=[0.0, 1.1, 0.0]),
                   comp("Rigidbody", mass=300.0, useGravity=False, isKinematic=True),
                   # The capsule reports the weapon pickups it walks over.
                   comp("Weapon_handling",
                        DropButton=ref("WeaponDrop_Btn"), Pick=ref("WeaponPick_Btn"),
                        **{"Weapon%d" % n: ref("Weapon%d_%d" % (i, n)) for n in range(1, len(WEAPONS) + 1)},
                        **{"Instenatiate%d" % n: tpl("Weapon_" + w)
                           for n, (w, _) in enumerate(WEAPONS, start=1)})],
            children=[
                obj("RoboShoot%d" % i, name="RoboShoot1", tag="RoboShoot1", pos=(0, 1.6, 1.5),
                    comps=[comp("SimpleLauncher", proyectile=tpl("PlayerMissile"))]),
                # Where the ball shots head (its forward axis) and the missile launch points,
                # clear of the robot's own colliders.
                obj("RoboAim%d" % i, name="Aim", tag="tank_direction", pos=(0, 1.6, 1.0)),
                obj("RoboLaunchL%d" % i, name="LaunchLeft", tag="Shoot1", pos=(-0.8, 2.0, 1.3)),
                obj("RoboLaunchR%d" % i, name="LaunchRight", tag="Shoot2", pos=(0.8, 2.0, 1.3)),
                obj("RoboPower%d" % i, name="PowerPoint", tag="Location_Particle_1", pos=(0, 1.4, 1.2)),
                obj("RoboCarHold%d" % i, name="CarHold", tag="generate_car", pos=(0, 3.6, 1.5)),
                obj("RoboHand%d" % i, name="RightHand", pos=(0.6, 1.2, 0.4),
                    # Tagged "Weapon" with a trigger of their own: the car to beat counts the
                    # blows of the weapon in the robot's hand.
                    children=[obj("Weapon%d_%d" % (i, n), name=w, tag="Weapon", layer="Player",
                                  comps=[comp("MeleeWeapon", damage=10 + 4 * n, reach=2.0 + 0.2 * n),
                                         comp("BoxCollider", isTrigger=True, size=[0.2, 1.2, 0.2],
                                              center=[0.0, 0.5, 0.3]),
                                         mesh("Box", c, (0.15, 1.2, 0.15), (0, 0.5, 0.3))])
                              for n, (w, c) in enumerate(WEAPONS, start=1)]),
                obj("Tracker%d" % i, name="MiniMapTracker", tag="follow_this",
                    comps=[comp("MinimapMarker", target=ref("PlayerRobot%d" % i), icon="player")]),
                # The body trigger also collects the coin bonuses it touches.
                obj("Body%d" % i, name="Body", tag="Player1", layer="Player",
                    comps=[comp("CapsuleCollider", isTrigger=True, radius=0.6, height=2.2,
                                center=[0.0, 1.1, 0.0]),
                           comp("Pick_Bonus", BonusImage=ref("BonusImage"))]),
                obj("Decoration%d" % i, name="Antenna", pos=(0, 2.4, 0),
                    comps=[mesh("Sphere", (1, 1, 1), (0.3, 0.3, 0.3))]),
            ], layer="Player"))
        bikes.append(bike_model(
            "PlayerBike%d" % i, r, pos=(0, 0, 0), name=r["label"] + "_Bike", active=False,
            layer="Player",
            extra=[comp("BikeController", useInputAxes=True, maxLeanAngle=30.0, leanSpeed=3.0,
                        drive={"maxSpeed": 25.0, "reverseSpeed": 6.0, "acceleration": 8.0,
                               "brakeDeceleration": 15.0, "coastDeceleration": 2.0,
                               "steerRate": 90.0, "fullTurnSpeed": 10.0}),
                   comp("CapsuleCollider", radius=0.5, height=2.0, direction="Z",
                        center=[0.0, 0.6, 0.0]),
                   comp("AudioSource", clip="bike_engine", volume=0.6, loop=True, playOnAwake=False),
                   comp("BikeHealthDecrease", bike_Got_Hit_Sound=ref("BikeHit%d" % i))],
            children=[audio("BikeHit%d" % i, "bike_hit", 0.8, name="HitSound"),
                      obj("BikeRider%d" % i, name="Rider", tag="Player1", pos=(0, 1, 0),
                          comps=[comp("SphereCollider", isTrigger=True, radius=0.8),
                                 comp("Pick_Bonus", BonusImage=ref("BonusImage"))]),
                      obj("BikeTracker%d" % i, name="MiniMapTracker", tag="follow_this"),
                      obj("BikeMuzzle%d" % i, name="Muzzle", tag="bike_Fire_Direction",
                          pos=(0, 0.8, 1.2),
                          comps=[comp("SimpleLauncher", proyectile=tpl("JavelinMissile"))]),
                      obj("BikeGunL%d" % i, name="GunLeft", tag="Shoot1", pos=(-0.5, 0.8, 1.8)),
                      obj("BikeGunR%d" % i, name="GunRight", tag="Shoot2", pos=(0.5, 0.8, 1.8))]))
        ufos.append(ufo_model(
            "PlayerUFO%d" % i, r, pos=(0, 1, 0), name=r["label"] + "_UFO", active=False,
            layer="Player",
            extra=[comp("FlightController", useCustomInput=True, forwardSpeed=14.0,
                        strafeSpeed=8.0, climbSpeed=6.0, turnSpeed=90.0),
                   comp("CustomInput"),
                   comp("BoxCollider", size=[3.0, 0.8, 3.0]),
                   comp("AudioSource", clip="ufo_hum", volume=0.6, loop=True, playOnAwake=False)],
            children=[obj("UFOPilot%d" % i, name="Pilot", tag="Player1",
                          comps=[comp("SphereCollider", isTrigger=True, radius=1.5),
                                 comp("Pick_Bonus", BonusImage=ref("BonusImage"))]),
                      obj("UFOTracker%d" % i, name="MiniMapTracker", tag="follow_this"),
                      obj("UFOMuzzle%d" % i, name="Muzzle", tag="Shoot1", pos=(-1.0, -0.5, 1.8),
                          comps=[comp("SimpleLauncher", proyectile=tpl("AirToAirMissile"))]),
                      obj("UFOMuzzle2_%d" % i, name="Muzzle2", tag="Shoot2", pos=(1.0, -0.5, 1.8))]))
    return out, bikes, ufos


def player_combat():
    """The player's shooters, powers and car thrower. They find the muzzles, aim objects and
    launch points of the form in play by tag, so one of each serves all four robots."""
    robots = [ref("PlayerRobot%d" % i) for i in range(len(ROBOTS))]
    return [
        obj("PlayerGuns", comps=[
            comp("RobotShoot_Handling", shoot_sound=ref("gunSound"), particle_Prefab_1=tpl("RobotBall")),
            comp("c_MissileLauncher", missileType=[tpl(m) for m in LAUNCHER_MISSILES],
                 muzzel_Prefb=tpl("LaunchFlash"))],
            children=[audio("gunSound", "robot_shot", 0.8, name="ShotSound")]),
        obj("Powers", comps=[
            comp("PowersController", FireButton=ref("FireFlame_Btn"), FireBallButton=ref("Power1_Btn"),
                 MegicSpellButton=ref("MegicSpell_Btn"), Sound_Fire=ref("flameSound"),
                 Sound_FireBall=ref("fireBallSound"), Sound_Spell=ref("spellSound")),
            comp("Power_Handler", Players_List=robots, FireBall_Btn1=ref("Power1_Btn"),
                 FB_particle_Prefab=tpl("FireBall"), FireBall_Sound1=ref("fireBallLaunch"))],
            children=[audio("flameSound", "flame_power", name="FlameSound"),
                      audio("fireBallSound", "fireball_power", name="FireBallSound"),
                      audio("spellSound", "spell_power", name="SpellSound"),
                      audio("fireBallLaunch", "fireball_launch", name="FireBallLaunch"),
                      obj("FlameCaster", comps=[comp("EffectSpawner", effect=tpl("FireFlame"))]),
                      obj("SpellCaster", comps=[comp("EffectSpawner", effect=tpl("MagicSpell"))])]),
        # The snow spray for the burning bus: a power handler of its own, whose "ball" is the spray.
        obj("BusPowers", comps=[
            comp("Bus_PowerHandler", Players_List=robots, FireBall_Btn1=ref("Power1_Btn"),
                 FB_particle_Prefab=tpl("SnowSpray"), FireBall_Sound1=ref("snowSound"))],
            children=[audio("snowSound", "snow_spray", name="SnowSound")]),
        obj("CarThrower", comps=[
            comp("pick_script", pickButton=ref("CarPick_Btn"),
                 **{"car%d" % n: tpl("ThrownCar%d" % n) for n in range(1, len(THROWN_CAR_COLORS) + 1)})]),
    ]


# Drivable vehicles: where each is parked, heading, colour. Vehicle n shows the drive button
# tagged DRIVE_TAGS[n - 1].
VEHICLES = [((-20, 0, -44), 0, (0.1, 0.7, 0.3)), ((60, 0, -10), 180, (0.7, 0.7, 0.1)),
            ((-60, 0, 44), 90, (0.6, 0.2, 0.2))]
DRIVE_TAGS = ["Drive", "Drive2", "Drive3"]

# Pickable cars, car numbers 1 to 7, parked in the lanes between the levels' battlefields
# (x = +-20 and +-60), so that they do not stand in the way of the missiles there.
PICKABLE_CARS = [(20, -50), (-20, -30), (20, 10), (-20, 50), (60, -30), (-60, 20), (60, 70)]


def drivable_vehicle(n, pos, heading, c):
    """A parked vehicle the robot can take: the parked body with its drive trigger, the
    drivable one (hidden until used) with its guns and its destination marker."""
    drivers = [obj("Driver%d_%d" % (n, i), name="Driver", active=False, pos=(0, 1.6, -0.4),
                   comps=[mesh("Capsule", r["color"], (0.6, 1.0, 0.6))])
               for i, r in enumerate(ROBOTS)]
    muzzles = [obj("VehicleGun%d_%d" % (n, k), name="Gun%d" % k, tag="Shoot%d" % k,
                   pos=(x, 1.0, 2.8))
               for k, x in enumerate([-0.9, -0.3, 0.3, 0.9], start=1)]
    x, y, z = pos
    return obj("Vehicle%d" % n, name="Vehicle%d" % n, comps=[comp(
        "Vehicle_Activation", StaticVehicel=ref("ParkedVehicle%d" % n),
        DrivingVehicle=ref("DrivingVehicle%d" % n), PlayerControl=ref("Mobile_Buttons"),
        VehicleControl=ref("CarCanvas%d" % n), CarCamera=ref("carCamera"),
        MainCamera=ref("RobotCamera"), Destination=ref("Destination%d" % n))],
        children=[
            obj("ParkedVehicle%d" % n, name="ParkedVehicle", layer="Vehicle", pos=pos, rot=(0, heading, 0),
                comps=[comp("Car_Trigger", VehicleNumber=n),
                       comp("BoxCollider", isTrigger=True, size=[5.0, 3.0, 7.0], center=[0.0, 1.5, 0.0])],
                children=[obj("ParkedBody%d" % n, name="Body",
                              comps=[comp("BoxCollider", size=[2.0, 1.5, 4.4], center=[0.0, 0.75, 0.0]),
                                     mesh("Box", c, (2, 1.5, 4.4), (0, 0.75, 0))])]),
            obj("DrivingVehicle%d" % n, name="DrivingVehicle", tag="Player1", layer="Vehicle",
                active=False, pos=pos, rot=(0, heading, 0),
                comps=[comp("CarController", useInputAxes=True,
                            drive={"maxSpeed": 20.0, "reverseSpeed": 6.0, "acceleration": 6.0,
                                   "brakeDeceleration": 12.0, "coastDeceleration": 2.0,
                                   "steerRate": 60.0, "fullTurnSpeed": 8.0}),
                       comp("CarOn", Jet=[ref(d["id"]) for d in drivers], Shoot_prefab=tpl("RobotBall"),
                            fire_sound=ref("vehicleGunSound%d" % n)),
                       comp("shoot_handling", shoot_sound=ref("vehicleGunSound%d" % n),
                            particle_Prefab_1=tpl("RobotBall")),
                       comp("BoxCollider", size=[2.0, 1.5, 4.4], center=[0.0, 0.75, 0.0]),
                       mesh("Box", c, (2, 1.5, 4.4), (0, 0.75, 0))],
                children=drivers + muzzles + [
                    obj("VehicleAim%d" % n, name="Aim", tag="tank_direction", pos=(0, 1.0, 2.4)),
                    obj("VehicleTracker%d" % n, name="MiniMapTracker", tag="follow_this"),
                    audio("vehicleGunSound%d" % n, "gunshot", 0.8, name="GunSound")]),
            obj("Destination%d" % n, name="Destination", active=False, pos=(x, 0.05, z + 60 if z < 0 else z - 60),
                comps=[mesh("Cylinder", (0.1, 0.9, 0.9), (4, 0.1, 4))])])


def pickable_car(n, x, z):
    c = THROWN_CAR_COLORS[n - 1]
    return obj("PickCar%d" % n, name="PickableCar%d" % n, layer="Vehicle", pos=(x, 0, z),
               comps=[comp("detection", car_No=n, Pick_Button=ref("CarPick_Btn")),
                      comp("BoxCollider", isTrigger=True, size=[4.0, 3.0, 6.0], center=[0.0, 1.5, 0.0])],
               children=[obj("PickCarBody%d" % n, name="Body",
                             comps=[comp("BoxCollider", size=[2.0, 1.4, 4.0], center=[0.0, 0.7, 0.0]),
                                    mesh("Box", c, (2, 1.4, 4), (0, 0.7, 0))])])


def city():
    """Streets and blocks, parked cars, props, the bus, blast points, pickups and walkers."""
    objs = []
    # Buildings: one per block corner, between the streets.
    k = 0
    for zi, z in enumerate(CITY_ROWS):
        for xi, x in enumerate(CITY_COLUMNS):
            h = 10 + ((xi * 7 + zi * 3) % 5) * 6
            for dx, dz in [(-10, -10), (10, 10)]:
                bx, bz = x + dx, z + dz
                objs.append(instance("building%d" % k, "Building", name="Building%d" % k,
                                     pos=(bx, h / 2, bz),
                                     overrides={"building": {"transform": {"scale": [1.0, float(h), 1.0]}}}))
                k += 1
    # Roads: flat strips along the streets (drawn only).
    for i, x in enumerate([-80, -40, 0, 40, 80]):
        objs.append(obj("roadNS%d" % i, name="Road", pos=(x, 0.01, 20),
                        comps=[mesh("Plane", (0.12, 0.12, 0.14), (8, 1, 200))]))
    for i, z in enumerate([-80, -40, 0, 40, 80, 120]):
        objs.append(obj("roadEW%d" % i, name="Road", pos=(0, 0.02, z),
                        comps=[mesh("Plane", (0.12, 0.12, 0.14), (170, 1, 8))]))
    # Parked cars and props along the kerbs.
    for i, (x, z) in enumerate([(-36, -50), (36, -30), (-44, 10), (44, 30), (-4, 50), (4, 70)]):
        objs.append(instance("parked%d" % i, "ParkedCar", name="ParkedCar%d" % i, pos=(x, 0, z)))
    for i, (name, x, z) in enumerate([("Bin", -14, -34), ("Crate", 14, -34), ("Barrier", -14, -20),
                                       ("Bin", 37, -20), ("Crate", -37, 20), ("Barrier", 0, 30)]):
        objs.append(instance("prop%d" % i, name, name="%s%d" % (name, i), pos=(x, 0, z)))
    # The burning bus and its snow zone; the car to beat.
    objs.append(obj("bus", name="BurningBus", pos=(-20, 0, -60),
                    comps=[comp("Bus_Health", Smoke_Particle=ref("busSmoke"), Fire_Particle=ref("busFire"),
                                Fire_Particle1=ref("busFire1"), Snow_Particles=ref("snowFall"),
                                Position=ref("busPoint"), Snow_Position=ref("snowPoint")),
                           comp("BoxCollider", size=[3.0, 3.0, 10.0], center=[0.0, 1.5, 0.0]),
                           mesh("Box", (0.9, 0.6, 0.1), (3, 3, 10), (0, 1.5, 0))],
                    children=[particles("busSmoke", 20, True, True, name="Smoke", pos=(0, 3, 0)),
                              particles("busFire", 40, True, True, name="Fire", pos=(0, 2, 2)),
                              particles("busFire1", 40, True, True, name="Fire1", pos=(0, 2, -2)),
                              obj("busPoint", name="BusPoint", active=False, pos=(0, 0.05, 8),
                                  comps=[mesh("Cylinder", (0.1, 0.9, 0.3), (3, 0.1, 3))])]))
    # South of the bus: inside, the snow button takes the punch button's place.
    objs.append(obj("snowZone", name="SnowZone", pos=(-20, 0, -71),
                    comps=[comp("Snow_Power", Snow_Button=ref("Snow_Btn"), Weapon=ref("Punch_Btn")),
                           comp("BoxCollider", isTrigger=True, size=[8.0, 4.0, 6.0], center=[0.0, 2.0, 0.0])],
                    children=[particles("snowFall", 60, True, False, name="Snow", pos=(0, 15, 0)),
                              obj("snowPoint", name="SnowPoint", pos=(0, 15, 0))]))
    objs.append(obj("beatCar", name="CarToBeat", pos=(20, 0, -50),
                    comps=[comp("CarHealth_dec", On_Object=ref("beatCarWreck"), Off_Object=ref("beatCarBody"),
                                Finish_Point=ref("beatCarFinish"), Smoke_Particle=ref("beatSmoke"),
                                Fire_Particle=ref("beatFire"), Blast_particles=ref("beatBlast")),
                           comp("BoxCollider", isTrigger=True, size=[2.4, 1.6, 4.6], center=[0.0, 0.8, 0.0])],
                    children=[obj("beatCarBody", name="Body", comps=[mesh("Box", (0.2, 0.5, 0.9), (2, 1.4, 4.2), (0, 0.7, 0))]),
                              obj("beatCarWreck", name="Wreck", active=False,
                                  comps=[mesh("Box", (0.15, 0.12, 0.1), (2, 0.8, 4), (0, 0.4, 0))]),
                              obj("beatCarFinish", name="FinishPoint", active=False, pos=(0, 0.05, 0),
                                  comps=[mesh("Cylinder", (0.1, 0.9, 0.3), (4, 0.1, 4))]),
                              particles("beatSmoke", 20, True, name="Smoke", pos=(0, 1.5, 0)),
                              particles("beatFire", 30, True, name="Fire", pos=(0, 1.5, 0)),
                              particles("beatBlast", 150, name="Blast", pos=(0, 1, 0))]))
    # Blast points: walking in blows up their barrels.
    for i, (x, z) in enumerate([(-24, -24), (24, 24), (-24, 64)]):
        barrels = ["blastBarrel%d_%d" % (i, j) for j in range(3)]
        objs.append(obj("blast%d" % i, name="BlastPoint%d" % i, pos=(x, 0, z),
                        comps=[comp("Blast_Trigger", ObjectToDestroy=[ref(b) for b in barrels],
                                    Blast_particles=ref("blastFx%d" % i), blast_Sound=ref("blastSound%d" % i)),
                               comp("BoxCollider", isTrigger=True, size=[4.0, 3.0, 4.0], center=[0.0, 1.5, 0.0])],
                        children=[obj(b, name="Barrel", pos=(j - 1.0, 0, 2.5),
                                      comps=[comp("DestroyObjectScript", destroyedObject=tpl("Debris")),
                                             mesh("Cylinder", (0.8, 0.1, 0.1), (0.8, 1.2, 0.8), (0, 0.6, 0))])
                                  for j, b in enumerate(barrels)] +
                        [particles("blastFx%d" % i, 150, name="Blast", pos=(0, 1, 2.5)),
                         audio("blastSound%d" % i, "big_explosion", name="BlastSound")]))
    # Pickups: coins, health, weapons of all five kinds and the powers.
    for i, (x, z) in enumerate([(-12, -30), (12, -26), (38, -10), (-38, 30), (2, 60)]):
        objs.append(instance("coin%d" % i, "CoinBonus", name="CoinBonus%d" % i, pos=(x, 1, z)))
    for i, (x, z) in enumerate([(6, -36), (-42, -10), (42, 50)]):
        objs.append(instance("healthPack%d" % i, "HealthPack", name="HealthPack%d" % i, pos=(x, 0.5, z)))
    objs.append(instance("recoverHealth", "RecoverHealth", name="RecoverHealth", pos=(-10, 0.7, -38)))
    for i, (name, _) in enumerate(WEAPONS):
        objs.append(instance("weapon%d" % i, "Weapon_" + name, name=name + "Pickup",
                             pos=(-8 + 4 * i, 0.8, -12)))
    # Power pickups: the fire ball and the flame are walked through (their sound sits on the
    # pickup), the spell is bumped into (a free body, so that the bump is a collision).
    for i, (kind, btn, pos) in enumerate(POWERS):
        c = [(1, 0.3, 0), (1, 0.6, 0.1), (0.7, 0.3, 1)][i]
        field = {"FireBallPower": "FireBallButton", "FireFlamePower": "Btn_FireAttack",
                 "LightPower": "MegicSpellButton"}[kind]
        body = ([comp("SphereCollider", isTrigger=True, radius=0.8),
                 comp("AudioSource", clip="power_pickup", volume=1.0, playOnAwake=False)]
                if kind != "LightPower" else
                [comp("SphereCollider", radius=0.6), comp("Rigidbody", mass=1.0, useGravity=False)])
        objs.append(obj("power%d" % i, name=kind + "Pickup", pos=pos,
                        comps=[comp(kind, **{field: ref(btn)})] + body +
                        [comp("ObjectRotator", rate=[0.0, 120.0, 0.0]), mesh("Sphere", c, (0.9, 0.9, 0.9))]))
    # Drivable vehicles and pickable cars.
    for n, (pos, heading, c) in enumerate(VEHICLES, start=1):
        objs.append(drivable_vehicle(n, pos, heading, c))
    for n, (x, z) in enumerate(PICKABLE_CARS, start=1):
        objs.append(pickable_car(n, x, z))
    objs.append(obj("carCamera", name="CarCamera", active=False,
                    comps=[comp("Camera", fieldOfView=60.0), comp("CarCamera", target=ref("DrivingVehicle1"),
                                                                   distance=8.0, height=3.0, obstacleMask=["Default"])]))
    # Civilians walking their lines.
    for i, (x0, z0, x1, z1) in enumerate([(-36, -60, -36, -20), (36, -20, 36, 20), (-4, 20, -4, 60)]):
        objs.append(obj("civLine%d" % i, name="CivilianLine%d" % i,
                        comps=[comp("CivillianWaypointController", civillian_prfb=tpl("Civilian"), speed=1.4,
                                    wayPoints=[ref("civA%d" % i), ref("civB%d" % i)])],
                        children=[obj("civA%d" % i, name="WayPointA", pos=(x0, 0, z0)),
                                  obj("civB%d" % i, name="WayPointB", pos=(x1, 0, z1))]))
    # A patrol car on its round and police around the square.
    objs.append(obj("patrol", name="PatrolCar", tag="PoliceCar", pos=(-40, 0, 60),
                    comps=[comp("Patrolligpoints", waypoints=[ref("patrolP%d" % j) for j in range(4)],
                                speed=5.0, sequenced=False, StoppingDistance=1),
                           comp("NavMeshAgent", speed=5.0, acceleration=6.0, angularSpeed=120.0, radius=1.2,
                                avoidancePriority=30),
                           comp("BoxCollider", isTrigger=True, size=[2.0, 1.5, 4.2], center=[0.0, 0.75, 0.0]),
                           mesh("Box", (0.1, 0.1, 0.5), (2, 1.4, 4.2), (0, 0.7, 0))],
                    children=[obj("siren", name="Siren", pos=(0, 1.6, 0),
                                  comps=[comp("ObjectRotator", rate=[0.0, 360.0, 0.0]),
                                         mesh("Box", (1, 0.1, 0.1), (0.6, 0.2, 0.2))])]))
    for j, (x, z) in enumerate([(-40, 60), (-40, 100), (0, 100), (0, 60)]):
        objs.append(obj("patrolP%d" % j, name="PatrolPoint%d" % j, pos=(x, 0, z)))
    # Tank path points.
    for j, (x, z) in enumerate([(-20, 0), (20, 0), (20, 40), (-20, 40)]):
        objs.append(obj("pathPoint%d" % j, name="PathPoint%d" % j, tag="PathPoint", pos=(x, 0, z)))
    # Three tanks at random spawn points on request (the HUD's tank button, later levels).
    objs.append(obj("tankSpawner", name="TankSpawner",
                    comps=[comp("GameController", enemyTankPrefab=tpl("Tank"),
                                spawnPoint=[ref("tankSpawn%d" % j) for j in range(3)])],
                    children=[obj("tankSpawn%d" % j, name="SpawnPoint%d" % j, pos=(-20 + 20 * j, 0, 70))
                              for j in range(3)]))
    # The rooftop missile turret the player fires from the HUD: M1 a homing missile from the
    # barrel, M2 a ricochet from the sides, M3 a carrier from the top, M4 a payload missile.
    objs.append(obj("turret", name="RooftopTurret", pos=(0, 12, -24),
                    comps=[comp("Torret", rotateSpeed=30.0,
                                missileType=[tpl("PlayerMissile"), tpl("ClusterMissile"), tpl("RicochetMissile"),
                                             tpl("PayloadMissile"), tpl("CarrierMissile"), tpl("LowFlyMissile")],
                                launchPositionTorret=[ref("turretMain")],
                                launchPositionSide=[ref("turretLeft"), ref("turretRight")],
                                launchPositionUp=[ref("turretUp")],
                                launchPositionSideNormal=[ref("turretLeft"), ref("turretRight")],
                                explotionLaunchPrefab=tpl("LaunchFlash")),
                           mesh("Cylinder", (0.35, 0.35, 0.4), (2, 1.2, 2))],
                    children=[obj("turretMain", name="Main", pos=(0, 0.8, 1.5)),
                              obj("turretLeft", name="Left", pos=(-1, 0.6, 1.2)),
                              obj("turretRight", name="Right", pos=(1, 0.6, 1.2)),
                              obj("turretUp", name="Up", pos=(0, 1.4, 0), rot=(-80, 0, 0))]))
    # Traffic: the package's spawner kept on the player by the follower.
    objs.append(obj("traffic", name="TrafficSpawner",
                    comps=[comp("TrafficSpawner", carPrefabs=[tpl("TrafficCar"), tpl("TrafficCarBlue"), tpl("PoliceCar")],
                                lanes=[{"points": [[-40.0 + 2, 0.0, -80.0], [-40.0 + 2, 0.0, 120.0]]},
                                       {"points": [[40.0 - 2, 0.0, 120.0], [40.0 - 2, 0.0, -80.0]]},
                                       {"points": [[-80.0, 0.0, 42.0], [80.0, 0.0, 42.0]]}],
                                spawnRadius=80.0, despawnRadius=120.0, minSpawnDistance=20.0, maxCars=8,
                                spawnInterval=2.0, carSpeed=8.0, carSpacing=10.0),
                           comp("TrafficSpawnerFollower", target=ref("PlayerRobot0"))]))
    objs.append(obj("snowLight", name="Sun", pos=(0, 50, 0), rot=(50, 30, 0)))
    return objs


# Soldiers stand with their pivot at the middle of the body: missiles steer for the pivot, and
# one at the feet would make them hit the street first.
SOLDIER_HEIGHT = 1.0


def soldier_group(oid, name, count, health, damage, centre, active, heavy=False):
    x0, _, z0 = centre
    kids = []
    for j in range(count):
        col, row = j % 4, j // 4
        pos = (x0 - 4.5 + 3 * col, SOLDIER_HEIGHT, z0 + 3 * row)
        kids.append(instance("%s_s%d" % (oid, j), "HeavySoldier" if heavy else "Soldier",
                             name="Soldier%d" % (j + 1), pos=pos, rot=(0, 180, 0),
                             overrides={"heavy" if heavy else "soldier": {"components": {"EnemyAI": {
                                 "currentHealth": float(health), "maxHealth": health,
                                 "attackDamage": damage}}}}))
    return obj(oid, name=name, active=active, children=kids)


def level_root(n, lv):
    sx, sy, sz = lv["start"]
    fc, fh, fd = lv["first"]
    ac, ah, ad = lv["area"]
    scnt, sh, sd = lv["second"]
    storyKills, storyCount = lv["story"]
    p = "L%d_" % n
    heavy = n >= 7
    front = (sx, 0, sz + 14)
    kids = [
        obj(p + "start", name="StartPoint", pos=(sx, sy, sz)),
        soldier_group(p + "first", "Enemies", fc, fh, fd, front, True, heavy),
        # Woken when the player reaches the block ahead.
        obj(p + "area", name="AreaTrigger", pos=(sx, 0, sz + 30),
            comps=[comp("map_On", Enemies=ref(p + "areaGroup")),
                   comp("BoxCollider", isTrigger=True, size=[16.0, 4.0, 6.0], center=[0.0, 2.0, 0.0])]),
        soldier_group(p + "areaGroup", "AreaEnemies", ac, ah, ad, (sx, 0, sz + 40), False, heavy),
        soldier_group(p + "storyGroup", "StoryEnemies", storyCount, fh, fd, (sx + 8, 0, sz + 20),
                      False, heavy),
        obj(p + "story", name="Story",
            comps=[comp("Story", story_canvas=ref("StoryPanel"), mobile_control=ref("Mobile_Buttons"),
                        story_statement_text=ref("StoryText"), tik=ref("tick"),
                        missionStatements=[lv["tale"]], story_start_on_enemies=storyKills,
                        new_enemies_on=ref(p + "storyGroup"))]),
        soldier_group(p + "secondGroup", "SecondEnemies", scnt, sh, sd, (sx - 10, 0, sz + 50), False, heavy),
        # A health pack near the start of every level.
        instance(p + "health", "HealthPack", name="HealthPack", pos=(sx + 6, 0.5, sz - 4)),
        # Survivors and police in the level's streets.
        instance(p + "survivor", "Survivor", name="Survivor", pos=(sx - 12, 0, sz - 4),
                 overrides={"survivor": {"components": {"SurvivalPeople": {"escapePoint": {"ref": p + "escape"}}}}}),
        obj(p + "escape", name="EscapePoint", pos=(sx - 20, 0, sz - 10)),
    ]
    if heavy:
        # The later levels let the player call in three enemy tanks from the HUD.
        kids.append(obj(p + "tankCall", name="TankCall", comps=[comp("ShowOnStart", objects=[ref("Tanks_Btn")])]))
    # The objective whose marker leaves the minimap, releasing the second group.
    obj_pos = (sx + 12, 0, sz + 36)
    if lv["objective"] == "teleport":
        kids.append(obj(p + "objective", name="Objective",
                        children=[
                            obj(p + "tpA", name="TeleportA", pos=obj_pos,
                                comps=[comp("Second_On", Second_Enemy=ref(p + "secondGroup")),
                                       comp("Teleportation", otherTeleportPoint=ref(p + "tpB"),
                                            teleport_btn=ref("Teleport_Btn"), enemies=ref(p + "tpEnemies")),
                                       comp("MinimapMarker", target=ref(p + "tpA"), icon="teleport"),
                                       comp("BoxCollider", isTrigger=True, size=[3.0, 3.0, 3.0], center=[0.0, 1.5, 0.0]),
                                       mesh("Cylinder", (0.6, 0.2, 0.9), (3, 0.2, 3))]),
                            # The destination: a marked point, no teleporter of its own (both
                            # would answer the same button press and send the player back).
                            obj(p + "tpB", name="TeleportB", pos=(sx - 30, 0, sz + 60),
                                comps=[comp("MinimapMarker", target=ref(p + "tpB"), icon="teleport"),
                                       mesh("Cylinder", (0.6, 0.2, 0.9), (3, 0.2, 3))]),
                            soldier_group(p + "tpEnemies", "TeleportEnemies", 2, fh, fd,
                                          (sx - 30, 0, sz + 66), False, heavy)]))
    elif lv["objective"] == "key":
        kids.append(obj(p + "objective", name="Objective",
                        comps=[comp("Second_On", Second_Enemy=ref(p + "secondGroup")),
                               comp("MinimapMarker", target=ref(p + "key"), icon="key")],
                        children=[
                            obj(p + "key", name="CageKey", pos=obj_pos,
                                # Taking the key also tells the player the captive is free.
                                comps=[comp("Key_Active", cage=ref(p + "cage"), robotInCage=ref(p + "captive")),
                                       comp("ObjectTrigger", OffThing=ref(p + "key"), OnThings=ref("CagePanel")),
                                       comp("SphereCollider", isTrigger=True, radius=1.0),
                                       comp("ObjectRotator", rate=[0.0, 90.0, 0.0]),
                                       mesh("Box", (1, 0.9, 0.2), (0.3, 0.8, 0.1))]),
                            # The key enables the cage's controller (it opens) and the robot
                            # in it, in sight all along, cheers.
                            obj(p + "cage", name="Cage", pos=(sx - 12, 0, sz + 30),
                                comps=[mesh("Box", (0.4, 0.4, 0.4), (3, 3, 3), (0, 1.5, 0)),
                                       animator([("Open", 1.0, False)], "Open", enabled=False)]),
                            obj(p + "captive", name="CaptiveRobot", pos=(sx - 12, 0, sz + 30),
                                comps=[mesh("Capsule", (0.9, 0.9, 0.9), (1, 2.2, 1), (0, 1.1, 0)),
                                       animator([("Idle", 1.0, True), ("UppercutRight", 1.2, False)],
                                                "Idle")])]))
    else:
        kids.append(obj(p + "objective", name="Objective",
                        comps=[comp("Second_On", Second_Enemy=ref(p + "secondGroup")),
                               comp("MinimapMarker", target=ref(p + "portal"), icon="portal")],
                        children=[
                            obj(p + "portal", name="EnemyWorldGate", pos=obj_pos,
                                comps=[comp("EnetrIntoEnemyWorld", enemyToActive=ref(p + "gateGroup"),
                                            ASource=ref("gateSound"), soundEffect="portal"),
                                       comp("BoxCollider", isTrigger=True, size=[4.0, 4.0, 2.0], center=[0.0, 2.0, 0.0]),
                                       mesh("Box", (0.3, 0.1, 0.4), (4, 4, 0.3), (0, 2, 0))]),
                            soldier_group(p + "gateGroup", "GateEnemies", 2, fh, fd, (sx + 12, 0, sz + 46), False, heavy),
                            obj(p + "bigZone", name="BigEnemyZone", pos=(sx - 12, 0, sz + 36),
                                comps=[comp("BigEnemyActivation", BigEnemy=ref(p + "bigEnemy")),
                                       comp("BoxCollider", isTrigger=True, size=[8.0, 4.0, 8.0], center=[0.0, 2.0, 0.0])]),
                            instance(p + "bigEnemy", "HeavySoldier", name="BigEnemy", active=False,
                                     pos=(sx - 12, SOLDIER_HEIGHT, sz + 42))]))
    # Reveal triggers from the world glue: swap a barricade for enemies, and wake a guard.
    kids.append(obj(p + "swap", name="BarricadeTrigger", pos=(sx + 10, 0, sz + 10),
                    comps=[comp("ObjectTrigger", OffThing=ref(p + "barricade"), OnThings=ref(p + "swapGroup")),
                           comp("BoxCollider", isTrigger=True, size=[4.0, 3.0, 4.0], center=[0.0, 1.5, 0.0])],
                    children=[obj(p + "barricade", name="Barricade", pos=(0, 0, 4),
                                  comps=[mesh("Box", (0.9, 0.5, 0.1), (4, 1.2, 0.4), (0, 0.6, 0))])]))
    kids.append(soldier_group(p + "swapGroup", "BarricadeEnemies", 1, fh, fd, (sx + 10, 0, sz + 18), False, heavy))
    kids.append(obj(p + "guardTrigger", name="GuardTrigger", pos=(sx - 10, 0, sz + 10),
                    comps=[comp("IsTriggerActive", TriggerEnemy=ref(p + "guard"), OnEnemy=1,
                                new_enemies=ref(p + "guard")),
                           comp("BoxCollider", isTrigger=True, size=[4.0, 3.0, 4.0], center=[0.0, 1.5, 0.0])]))
    kids.append(soldier_group(p + "guard", "Guards", 1, fh, fd, (sx - 10, 0, sz + 18), False, heavy))
    # Police on the corner from level 2 on.
    if n >= 2:
        kids.append(instance(p + "police", "PoliceOfficer", name="Police", pos=(sx + 14, SOLDIER_HEIGHT, sz + 24),
                             rot=(0, 200, 0)))
    # Heavier enemies: tanks, enemy launchers, the turret and a spawn point for more tanks.
    for t in range(lv["tanks"]):
        kids.append(instance(p + "tank%d" % t, "Tank", name="Tank%d" % (t + 1),
                             pos=(sx - 10 + 20 * (t % 2), 0, sz + 45 + 10 * (t // 2))))
    for t in range(lv["launchers"]):
        kids.append(obj(p + "launcher%d" % t, name="EnemyLauncher%d" % (t + 1),
                        pos=(sx - 15 + 10 * t, 8, sz + 55),
                        comps=[mesh("Box", (0.5, 0.1, 0.1), (1.5, 1.5, 1.5))],
                        children=[instance(p + "salvo%d" % t, "EnemySalvo", name="Salvo", rot=(10, 180, 0))]))
    return obj("level%d" % n, name="Level%d" % n, active=False,
               comps=[comp("level_setting", enemies=lv["kills"], Position=ref(p + "start"),
                           missionPoints=lv["points"], mission_time=float(lv["time"]))],
               children=kids)


def scene_main():
    robots, bikes, ufos = robots_for_play()
    levels = [level_root(n, lv) for n, lv in enumerate(LEVELS, start=1)]
    n_robots = range(len(ROBOTS))
    controller = obj("GameManager", comps=[comp(
        "vGameController",
        GamePlayers=[ref("PlayerRobot%d" % i) for i in n_robots],
        Levels=[ref("level%d" % n) for n in range(1, len(LEVELS) + 1)],
        MFailed_canvas=ref("Failed"), MComplete_canvas=ref("Complete"), MPause_canvas=ref("PauseMenu"),
        TimeUp_image=ref("TimeUp"), MComplete_Score=ref("Reward"), MFailed_Score=ref("FailedScore"),
        BikeCanvas=ref("BikeCanvas"), JetCanvas=ref("JetCanvas"), Instruction_Pannel=ref("Instructions"),
        Mobile_Buttons=ref("Mobile_Buttons"), Score=ref("Score"), Pause_Btn=ref("Pause_Btn"),
        Sprint_Btn=ref("Sprint_Btn"), Power1_Btn=ref("Power1_Btn"), MegicSpell_Btn=ref("MegicSpell_Btn"),
        destroyOrKillReward_txt=ref("KillReward"), point_pnl=ref("PointPanel"),
        dontKillCivillian_txt=ref("DontKillCivilian"), missionPoint_txt=ref("MissionPoints"),
        enemyDeathIcon_img=ref("EnemyDeathIcon"), Sound_Win=ref("winSound"), Sound_Fail=ref("failSound"),
        Sound_Bonus=ref("bonusSound"), GamplySound=ref("gameplayMusic"), Health_Bar_Front=ref("HealthFront"),
        Health_Bar_Back=ref("HealthBack"), roboHealthIcon_img=ref("RoboIcon"),
        roboIcon_sprt=[r["key"] + "_face" for r in ROBOTS], Mini_Map=ref("MiniMap"),
        bikePainScreen_img=ref("BikePain"), Story_Canvas=ref("StoryPanel"))],
        children=[audio("winSound", "win", name="WinSound"), audio("failSound", "fail", name="FailSound"),
                  audio("bonusSound", "bonus", name="BonusSound"),
                  audio("gameplayMusic", "gameplay_music", 0.2, loop=True, awake=True, name="GameplayMusic"),
                  audio("hitSoundGlobal", "enemy_hit", 0.8, name="EnemyGotHitSound", tag="EnemyGotHit_Sound"),
                  audio("gateSound", "portal", name="GateSound"),
                  # The traffic cars' explosion sound, found by its tag.
                  audio("trafficExplosion", "big_explosion", 0.8, name="TrafficExplosionSound",
                        tag="Its_Explosion")])
    transformation = obj("FormController", comps=[comp(
        "Transformation",
        RobotList=[ref("PlayerRobot%d" % i) for i in n_robots],
        BikeList=[ref("PlayerBike%d" % i) for i in n_robots],
        UFOList=[ref("PlayerUFO%d" % i) for i in n_robots],
        MiniMapUnTagList=[ref("Tracker%d" % i) for i in n_robots],
        RobotCamera=ref("RobotCamera"), RobotInput=ref("Mobile_Buttons"), BikeCamera=ref("BikeCamera"),
        BikeInput=ref("BikeCanvas"), BikeButton=ref("Bike_Btn"), BikeControl=ref("BikeControl"),
        BikePausePanel=ref("BikePausePanel"), BikeFireButton=ref("BikeFire_Btn"),
        mini_map_bike=ref("BikeMiniMap"), UFOCamera=ref("UFOCamera"), UFOInput=ref("JetCanvas"),
        Robot_To_UFO_Btn=ref("UFO_Btn"), sound_of_transform=ref("transformSound"))],
        children=[audio("transformSound", "transform", name="TransformSound")])
    hud_canvas = hud()
    anchor_to_edges(hud_canvas)
    # The bonus picture flashes on the HUD when a coin is picked up.
    hud_canvas["children"].append(image("BonusImage", rect(0, -260, 120, 120), sprite="coin", active=False))
    cameras = [
        obj("RobotCamera", tag="MainCamera", pos=(0, 4, -48), rot=(15, 0, 0),
            comps=[comp("Camera", fieldOfView=60.0, nearClipPlane=0.3, farClipPlane=1000.0),
                   comp("FollowCamera", followTag="Player", distance=7.0, height=3.0)]),
        obj("BikeCamera", tag="MainCamera", active=False,
            comps=[comp("Camera", fieldOfView=65.0), comp("BikeCamera", distance=6.0, height=2.5)]),
        obj("UFOCamera", tag="MainCamera", active=False,
            comps=[comp("Camera", fieldOfView=65.0), comp("FlightCamera", distance=10.0, height=4.0)]),
    ]
    return {"objects": [ground(), controller, transformation] + cameras + ufos + bikes + robots +
            player_combat() + levels + city() + [hud_canvas] + ad_objects()}


# --------------------------------------------------------------------------------------------
# Output
# --------------------------------------------------------------------------------------------


def all_templates():
    t = {}
    for family in (templates_missiles, templates_effects, templates_actors, templates_pickups,
                   templates_cars, templates_props):
        for name, body in family().items():
            assert name not in t, name
            t[name] = body
    return t


def all_scenes():
    return {
        "Launch.json": scene_launch(),
        "MainMenu.json": scene_main_menu(),
        "InappScene.json": scene_inapp(),
        "LevelSelection.json": scene_level_selection(),
        "Loading.json": scene_loading(),
        "TutorialScene.json": scene_tutorial(),
        "MainScene.json": scene_main(),
    }


def write(path, data):
    text_out = json.dumps(data, indent=2, sort_keys=True, ensure_ascii=False) + "\n"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text_out:
                return False
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text_out)
    return True


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                      "..", "assets")
    scenes, templates = all_scenes(), all_templates()
    build = {"scenes": [{"name": n, "file": f} for n, f in SCENES], "layers": LAYERS,
             "separateLayers": SEPARATE_LAYERS}
    changed = 0
    changed += write(os.path.join(root, "scenes", "build.json"), build)
    for name, body in scenes.items():
        changed += write(os.path.join(root, "scenes", name), body)
    for name, body in templates.items():
        changed += write(os.path.join(root, "templates", name + ".json"), body)
    # Files of ours that the tables no longer produce would still be loaded: remove them.
    for sub, keep in (("scenes", set(scenes) | {"build.json"}),
                      ("templates", {n + ".json" for n in templates})):
        for f in sorted(os.listdir(os.path.join(root, sub))):
            if f.endswith(".json") and f not in keep:
                os.remove(os.path.join(root, sub, f))
                changed += 1
    print("%d files written or removed under %s" % (changed, os.path.normpath(root)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
