"""The city: buildings, roads, props, the bus, blast points, pickups, traffic and walkers."""

from content.tables import BUILDING_COLORS, CITY_COLUMNS, CITY_ROWS
from content.blocks import audio, color, comp, instance, model, obj, particles, ref, tpl
from content.templates.cars import traffic_body, traffic_hit_zone
from content.templates.pickups import POWERS, WEAPON_ROW, WEAPONS
from content.scenes.main.vehicles import (CAR_RIDE, PICKABLE_CARS, VEHICLES, drivable_vehicle,
                                         pickable_car)
from models.city import BUILDINGS, SEGMENT, STREET_WIDTH

# The finishing points' ground markers.
FINISH_GREEN = (0.1, 0.9, 0.3)

# The streets run along these lines: north-south at each x, east-west at each z.
STREETS_X = [-80, -40, 0, 40, 80]
STREETS_Z = [-80, -40, 0, 40, 80, 120]


# The traffic keeps to the right of the street's middle line, this far off it, and its lanes
# end and begin this far from a crossing's middle (at the crossing's edge): a car at a lane's
# end goes on along a lane that begins within TRAFFIC_JUNCTION_REACH (straight across, or
# turning).
TRAFFIC_LANE_OFFSET = 1.5
TRAFFIC_LANE_END = STREET_WIDTH / 2
TRAFFIC_JUNCTION_REACH = 2 * TRAFFIC_LANE_END + 1


def traffic_lanes():
    """Both ways down every street, one lane from a crossing to the next."""
    lanes = []
    o, e = TRAFFIC_LANE_OFFSET, TRAFFIC_LANE_END
    for x in STREETS_X:
        for z0, z1 in zip(STREETS_Z, STREETS_Z[1:]):
            lanes.append([[x + o, 0.0, z0 + e], [x + o, 0.0, z1 - e]])  # north, on the east side
            lanes.append([[x - o, 0.0, z1 - e], [x - o, 0.0, z0 + e]])  # south, on the west side
    for z in STREETS_Z:
        for x0, x1 in zip(STREETS_X, STREETS_X[1:]):
            lanes.append([[x0 + e, 0.0, z - o], [x1 - e, 0.0, z - o]])  # east, on the south side
            lanes.append([[x1 - e, 0.0, z + o], [x0 + e, 0.0, z + o]])  # west, on the north side
    return [{"points": [[float(v) for v in p] for p in lane]} for lane in lanes]


def city():
    """Streets and blocks, parked cars, props, the bus, blast points, pickups and walkers."""
    objs = []
    # Buildings: one per block corner, between the streets.
    k = 0
    for zi, z in enumerate(CITY_ROWS):
        for xi, x in enumerate(CITY_COLUMNS):
            kind, h = BUILDINGS[(xi * 7 + zi * 3) % len(BUILDINGS)]
            walls = color(BUILDING_COLORS[(xi + zi) % len(BUILDING_COLORS)])
            for dx, dz in [(-10, -10), (10, 10)]:
                bx, bz = x + dx, z + dz
                objs.append(instance("building%d" % k, "Building", name="Building%d" % k, pos=(bx, 0, bz),
                                     overrides={"building": {"components": {
                                         "BoxCollider": {"size": [14.0, float(h), 14.0], "center": [0.0, h / 2, 0.0]},
                                         "ModelReference": {"model": kind, "tint": walls}}}}))
                k += 1
    # Streets (drawn only): a crossing where two meet, a segment between two crossings.
    for i, x in enumerate(STREETS_X):
        for j, z in enumerate(STREETS_Z):
            objs.append(obj("crossing%d_%d" % (i, j), name="Crossing", pos=(x, 0, z), comps=[model("Crossing")]))
            if j + 1 < len(STREETS_Z):
                objs.append(obj("streetNS%d_%d" % (i, j), name="Street", pos=(x, 0, z + STREET_WIDTH / 2 + SEGMENT / 2),
                                comps=[model("Street", shadows=False)]))
            if i + 1 < len(STREETS_X):
                objs.append(obj("streetEW%d_%d" % (i, j), name="Street", pos=(x + STREET_WIDTH / 2 + SEGMENT / 2, 0, z),
                                rot=(0, 90, 0), comps=[model("Street", shadows=False)]))
    # Parked cars and props along the kerbs, clear of the traffic's lanes.
    for i, (x, z) in enumerate([(-36, -50), (36, -30), (-44, 10), (44, 30), (-4, 50), (4, 70)]):
        objs.append(instance("parked%d" % i, "ParkedCar", name="ParkedCar%d" % i, pos=(x, 0, z)))
    for i, (name, x, z) in enumerate([("Bin", -14, -34), ("Crate", 16, -20), ("Barrier", -14, -20),
                                       ("Bin", 37, -20), ("Crate", -37, 20), ("Barrier", 4.5, 30)]):
        objs.append(instance("prop%d" % i, name, name="%s%d" % (name, i), pos=(x, 0, z)))
    # The burning bus and its snow zone; the car to beat.
    objs.append(obj("bus", name="BurningBus", pos=(-20, 0, -60),
                    comps=[comp("Bus_Health", Smoke_Particle=ref("busSmoke"), Fire_Particle=ref("busFire"),
                                Fire_Particle1=ref("busFire1"), Snow_Particles=ref("snowFall"),
                                Position=ref("busPoint"), Snow_Position=ref("snowPoint")),
                           comp("BoxCollider", size=[3.0, 3.0, 10.0], center=[0.0, 1.5, 0.0]),
                           model("Bus", (0.92, 0.55, 0.1))],
                    children=[particles("busSmoke", "smoke", 20, True, True, name="Smoke", pos=(0, 3, 0)),
                              particles("busFire", "fire", 40, True, True, name="Fire", pos=(0, 2, 2)),
                              particles("busFire1", "fire", 40, True, True, name="Fire1", pos=(0, 2, -2)),
                              obj("busPoint", name="BusPoint", active=False, pos=(0, 0.05, 8),
                                  comps=[model("Marker", FINISH_GREEN)])]))
    # South of the bus: inside, the snow button takes the punch button's place; from anywhere
    # in it the spray reaches the bus.
    objs.append(obj("snowZone", name="SnowZone", pos=(-20, 0, -69),
                    comps=[comp("Snow_Power", Snow_Button=ref("Snow_Btn"), Weapon=ref("Punch_Btn")),
                           comp("BoxCollider", isTrigger=True, size=[8.0, 4.0, 6.0], center=[0.0, 2.0, 0.0])],
                    children=[particles("snowFall", "snowfall", 60, True, False, name="Snow", pos=(0, 15, 0)),
                              obj("snowPoint", name="SnowPoint", pos=(0, 15, 0))]))
    objs.append(obj("beatCar", name="CarToBeat", pos=(20, 0, -50),
                    comps=[comp("CarHealth_dec", On_Object=ref("beatCarWreck"), Off_Object=ref("beatCarBody"),
                                Finish_Point=ref("beatCarFinish"), Smoke_Particle=ref("beatSmoke"),
                                Fire_Particle=ref("beatFire"), Blast_particles=ref("beatBlast")),
                           comp("BoxCollider", isTrigger=True, size=[2.4, 1.6, 4.6], center=[0.0, 0.8, 0.0])],
                    # Solid, the car and then its wreck, inside the trigger that counts the blows:
                    # shots burst on it and the player walks and drives round it.
                    children=[obj("beatCarBody", name="Body",
                                  comps=[comp("BoxCollider", size=[2.0, 1.4, 4.2], center=[0.0, 0.7, 0.0]),
                                         model("Car", (0.2, 0.5, 0.9))]),
                              obj("beatCarWreck", name="Wreck", active=False,
                                  comps=[comp("BoxCollider", size=[2.0, 1.2, 4.2], center=[0.0, 0.6, 0.0]),
                                         model("CarWreck")]),
                              obj("beatCarFinish", name="FinishPoint", active=False, pos=(0, 0.05, 0),
                                  comps=[model("Marker", FINISH_GREEN)]),
                              particles("beatSmoke", "smoke", 20, True, name="Smoke", pos=(0, 1.5, 0)),
                              particles("beatFire", "fire", 30, True, name="Fire", pos=(0, 1.5, 0)),
                              particles("beatBlast", "blast", 150, name="Blast", pos=(0, 1, 0))]))
    # Blast points: walking in blows up their barrels. The trigger removes itself when it
    # fires, so the blast it plays and sounds stands beside it, not under it.
    for i, (x, z) in enumerate([(-20, -24), (20, 24), (-24, 64)]):
        barrels = ["blastBarrel%d_%d" % (i, j) for j in range(3)]
        objs.append(obj("blast%d" % i, name="BlastPoint%d" % i, pos=(x, 0, z), children=[
            obj("blastTrigger%d" % i, name="Trigger",
                comps=[comp("Blast_Trigger", ObjectToDestroy=[ref(b) for b in barrels],
                            Blast_particles=ref("blastFx%d" % i), blast_Sound=ref("blastSound%d" % i)),
                       comp("BoxCollider", isTrigger=True, size=[4.0, 3.0, 4.0], center=[0.0, 1.5, 0.0])]),
            particles("blastFx%d" % i, "blast", 150, name="Blast", pos=(0, 1, 2.5)),
            audio("blastSound%d" % i, "big_explosion", name="BlastSound")] +
            [obj(b, name="Barrel", pos=(j - 1.0, 0, 2.5),
                 comps=[comp("DestroyObjectScript", destroyedObject=tpl("Debris")),
                        model("Barrel")])
             for j, b in enumerate(barrels)]))
    # Pickups: coins, health, weapons of all five kinds and the powers.
    for i, (x, z) in enumerate([(-12, -30), (12, -20), (38, -10), (-38, 30), (2, 60)]):
        objs.append(instance("coin%d" % i, "CoinBonus", name="CoinBonus%d" % i, pos=(x, 1, z)))
    for i, (x, z) in enumerate([(-6, -30), (-42, -10), (42, 50)]):
        objs.append(instance("healthPack%d" % i, "HealthPack", name="HealthPack%d" % i, pos=(x, 0.5, z)))
    objs.append(instance("recoverHealth", "RecoverHealth", name="RecoverHealth", pos=(-10, 0.7, -38)))
    for i, name in enumerate(WEAPONS):
        objs.append(instance("weapon%d" % i, "Weapon_" + name, name=name + "Pickup",
                             pos=WEAPON_ROW[i]))
    # Power pickups: the fire ball and the flame are walked through (their sound sits on the
    # pickup), the spell is bumped into (a solid body that nothing pushes: the robot stops at it,
    # and the bump is a collision).
    for i, (kind, btn, pos) in enumerate(POWERS):
        c = [(1, 0.3, 0), (1, 0.6, 0.1), (0.7, 0.3, 1)][i]
        field = {"FireBallPower": "FireBallButton", "FireFlamePower": "Btn_FireAttack",
                 "LightPower": "MegicSpellButton"}[kind]
        body = ([comp("SphereCollider", isTrigger=True, radius=0.8),
                 comp("AudioSource", clip="power_pickup", volume=1.0, playOnAwake=False)]
                if kind != "LightPower" else
                [comp("SphereCollider", radius=0.6),
                 comp("Rigidbody", mass=1.0, useGravity=False, isKinematic=True)])
        objs.append(obj("power%d" % i, name=kind + "Pickup", pos=pos,
                        comps=[comp(kind, **{field: ref(btn)})] + body +
                        [comp("ObjectRotator", rate=[0.0, 120.0, 0.0]), model("PowerOrb", c)]))
    # Drivable vehicles and pickable cars.
    for n, (pos, heading, c, look) in enumerate(VEHICLES, start=1):
        objs.append(drivable_vehicle(n, pos, heading, c, look))
    for n, (x, z) in enumerate(PICKABLE_CARS, start=1):
        objs.append(pickable_car(n, x, z))
    objs.append(obj("carCamera", name="CarCamera", active=False,
                    comps=[comp("Camera", fieldOfView=60.0), comp("CarCamera", target=ref("DrivingVehicle1"),
                                                                   distance=8.0, height=3.0 - CAR_RIDE,
                                                                   obstacleMask=["Default"])]))
    # Civilians walking their lines.
    for i, (x0, z0, x1, z1) in enumerate([(-36, -60, -36, -20), (36, -20, 36, 20), (-4, 20, -4, 60)]):
        objs.append(obj("civLine%d" % i, name="CivilianLine%d" % i,
                        comps=[comp("CivillianWaypointController", civillian_prfb=tpl("Civilian"), speed=1.4,
                                    wayPoints=[ref("civA%d" % i), ref("civB%d" % i)])],
                        children=[obj("civA%d" % i, name="WayPointA", pos=(x0, 0, z0)),
                                  obj("civB%d" % i, name="WayPointB", pos=(x1, 0, z1))]))
    # A patrol car on its round and police around the square.
    # A patrol car on its round (solid, and wrecked like a police car of the traffic) and
    # police around the square.
    objs.append(obj("patrol", name="PatrolCar", tag="PoliceCar", layer="Vehicle", pos=(-40, 0, 60),
                    comps=[comp("Patrolligpoints", waypoints=[ref("patrolP%d" % j) for j in range(4)],
                                speed=5.0, sequenced=False, StoppingDistance=1),
                           comp("NavMeshAgent", speed=5.0, acceleration=6.0, angularSpeed=120.0, radius=1.2,
                                avoidancePriority=30),
                           # Its light bar flashes in the model, and its siren is heard blocks away.
                           comp("AudioSource", clip="siren", volume=0.5, loop=True, playOnAwake=True),
                           model("PoliceCar", (0.1, 0.12, 0.35))],
                    children=[traffic_hit_zone("PoliceCar"), traffic_body()]))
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
    # Behind the first start, so that the soldiers who come for the robot stay in front of it
    # (a homing missile turning round for a target behind it loops into the blocks).
    objs.append(obj("turret", name="RooftopTurret", pos=(0, 12, -56),
                    comps=[comp("Torret", rotateSpeed=30.0,
                                missileType=[tpl("PlayerMissile"), tpl("ClusterMissile"), tpl("RicochetMissile"),
                                             tpl("PayloadMissile"), tpl("CarrierMissile"), tpl("LowFlyMissile")],
                                launchPositionTorret=[ref("turretMain")],
                                launchPositionSide=[ref("turretLeft"), ref("turretRight")],
                                launchPositionUp=[ref("turretUp")],
                                launchPositionSideNormal=[ref("turretLeft"), ref("turretRight")],
                                explotionLaunchPrefab=tpl("LaunchFlash")),
                           model("MissileTurret")],
                    children=[obj("turretMain", name="Main", pos=(0, 0.8, 1.5)),
                              obj("turretLeft", name="Left", pos=(-1, 0.6, 1.2)),
                              obj("turretRight", name="Right", pos=(1, 0.6, 1.2)),
                              obj("turretUp", name="Up", pos=(0, 1.4, 0), rot=(-80, 0, 0))]))
    # Traffic: the package's spawner kept on the player by the follower. The cars drive every
    # street both ways and turn at the crossings.
    objs.append(obj("traffic", name="TrafficSpawner",
                    comps=[comp("TrafficSpawner", carPrefabs=[tpl("TrafficCar"), tpl("TrafficCarBlue"), tpl("PoliceCar")],
                                lanes=traffic_lanes(), junctionReach=TRAFFIC_JUNCTION_REACH,
                                spawnRadius=80.0, despawnRadius=120.0, minSpawnDistance=20.0, maxCars=8,
                                spawnInterval=2.0, carSpeed=8.0, carSpacing=10.0),
                           comp("TrafficSpawnerFollower", target=ref("PlayerRobot0"))]))
    objs.append(obj("snowLight", name="Sun", pos=(0, 50, 0), rot=(50, 30, 0)))
    return objs
