"""Missiles, the ricochet stage, enemy salvos, police shots and ball shots."""

from content.blocks import audio, comp, model, obj, particles, ref, tpl


def missile_fields(target="Enemy", damage=10.0, speed=30.0, top=45.0, life=6.0, kind=None,
                   explosion="Explosion", **more):
    f = {"tagTargetName": target, "damageAmount": float(damage), "damageOnTrigger": True,
         "damageOnCollision": True, "useGravity": False,
         "typeOfTarget": kind or "targetNearestEnemy", "minDistance": 0.0,
         "maxDistance": 120.0, "lifeTime": float(life), "timeToSetTarget": 0.0,
         "startSpeed": float(speed), "MaxSpeed": float(top), "accelerationSpeed": 20.0,
         "turnSpeed": 300.0, "explosionPrefab": tpl(explosion),
         "missileEngineSound": ref("engine")}
    f.update(more)
    return f


def missile_template(name, ctype, c, tag="Missile", layer=None, size=0.35, **fields):
    return {"root": obj(
        "missile", name=name, tag=tag, layer=layer,
        comps=[comp(ctype, **fields), comp("SphereCollider", isTrigger=True, radius=size),
               comp("Rigidbody", mass=1.0, useGravity=False, isKinematic=True),
               model("Missile", c)],
        children=[audio("engine", "missile_engine", 0.6, loop=True, awake=True,
                        name="EngineSound"),
                  # A flame out of the tail and the smoke it leaves along the flight.
                  particles("exhaust", "exhaust", 80, looping=True, awake=True, name="Exhaust",
                            pos=(0, 0, -size * 1.5), rot=(0, 180, 0), most=30),
                  particles("trail", "trail", 100, looping=True, awake=True, name="Trail",
                            pos=(0, 0, -size * 1.5), most=100)])}


def enemy_shot(name, speed, size, life, impact, look, trail, trail_scale):
    """A shot of the enemies, on their missiles' layer: the layers keep it off its own side."""
    return {"root": obj(
        "shot", name=name, layer="EnemyMissile",
        comps=[comp("SphereCollider", isTrigger=True, radius=size),
               comp("Rigidbody", mass=1.0, useGravity=False, isKinematic=True),
               comp("MoveObject", MovementDirection=[[0.0, 0.0, speed]]),
               comp("ImpactBurst", impactPrefab=tpl(impact)),
               comp("DestroyByTime", time=life), look],
        children=[particles("tracer", trail, 60, looping=True, awake=True, name="Tracer",
                            most=20, scale=trail_scale)])}


def templates_missiles():
    """Every missile kind: the player's (tag "Missile", hunting "Enemy") and the enemies'."""
    t = {}
    t["PlayerMissile"] = missile_template("PlayerMissile", "MissileScript", (1, 0.85, 0.2),
                                          **missile_fields(speed=35, top=50, damage=10))
    # The enemies' missile hunts the nearest of the player's bodies ("Player1") and bursts
    # beside them: the burst is what hurts. The nearest, so that it follows the player into a
    # vehicle: the robot stays a "Player1" while it is parked far off the map.
    t["EnemyMissile"] = missile_template(
        "EnemyMissile", "MissileScript", (0.9, 0.1, 0.1), tag=None, layer="EnemyMissile",
        **missile_fields(target="Player1", speed=18, top=24, damage=5, explosion="EnemyExplosion"))
    t["AirToAirMissile"] = missile_template(
        "AirToAirMissile", "AirToAir", (0.8, 0.8, 1),
        **missile_fields(speed=5, top=60, activateMissile=0.4, fallSpeed=4.0))
    t["JavelinMissile"] = missile_template(
        "JavelinMissile", "JavelinMissile", (0.5, 0.9, 0.4),
        **missile_fields(speed=25, top=55, timeInactive=1.0))
    t["LowFlyMissile"] = missile_template(
        "LowFlyMissile", "LowFlyMissile", (0.9, 0.6, 0.2),
        **missile_fields(speed=12, top=30, fallSpeed=10.0, whatIsGround=["Default", "Ground"],
                         distanceToGround=1.5))
    t["ClusterMissile"] = missile_template(
        "ClusterMissile", "RacemeMissile", (1, 0.4, 0.8),
        **missile_fields(speed=20, top=30, missile=tpl("PlayerMissile"), numberToSpaw=4,
                         activateOthersTime=1.0))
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
    # The shots of the police and of the tanks: they fly straight along their own forward axis,
    # as the gun aimed them, and burst on the first thing they touch; the burst is what hurts.
    t["PoliceBullet"] = enemy_shot("PoliceBullet", 30.0, 0.1, 2.0, "BulletHit", model("Bullet"),
                                   "tracer", 0.6)
    t["TankShell"] = enemy_shot("TankShell", 25.0, 0.25, 3.0, "ShellBlast",
                                model("Shot", (0.35, 0.35, 0.3)), "hot_tracer", 1.0)
    # Ball shots: pushed along an aim object of the form in play, ended by their first solid
    # contact. A solid collider and a free body, so that the physics reports that contact.
    for name, ctype, c, trail in [("RobotBall", "Robot_Fire_Objcet", (0.3, 0.9, 1), "tracer"),
                                  ("BikeBall", "Tank_Move_Ball", (1, 0.6, 0.2), "hot_tracer")]:
        t[name] = {"root": obj(
            "ball", name=name, tag="Missile",
            comps=[comp(ctype, fireHitEffect=tpl("Explosion")),
                   comp("Rigidbody", mass=1.0, useGravity=False, isKinematic=False),
                   comp("SphereCollider", radius=0.25),
                   model("Shot", c)],
            # A flash where it leaves the muzzle, then a glowing trail.
            children=[particles("flash", "flash", 150, awake=True, name="MuzzleFlash",
                                duration=0.04, most=8, scale=0.6),
                      particles("tracer", trail, 60, looping=True, awake=True, name="Tracer",
                                most=20)])}
    return t
